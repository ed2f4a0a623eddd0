// ComTypeGen <table.xml> <Interfaces.h> <Dispatch.cpp> <RecordingObjects.h>: writes the C++ declarations of an
// automation type table, its late-bound calls and the recording objects its tests call them on.
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <utility>

#include "Lib3d/Base/Exception.h"
#include "LibComServer/TypeLibrary.h"

// Reads the XML type table named first on the command line, generates three C++ texts from it and
// writes them to the other three paths. It returns 2 for a wrong argument count, 1 for a failed
// read, generation or write, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: ComTypeGen <table.xml> <Interfaces.h> <Dispatch.cpp> <RecordingObjects.h>\n";
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
      std::cerr << "ComTypeGen: cannot read " << argv[1] << "\n";
      return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::unique_ptr<LibComServer::TypeLibrary> library = LibComServer::TypeLibrary::Read(text.str().c_str());
    // All three texts exist before the first output is opened, so an exception while generating
    // leaves earlier outputs untouched.
    const std::pair<const char*, std::string> files[] = {{argv[2], LibComServer::GenerateInterfaceHeader(*library)},
                                                         {argv[3], LibComServer::GenerateDispatchSource(*library)},
                                                         {argv[4], LibComServer::GenerateRecordingHeader(*library)}};
    for (const auto& [path, content] : files) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << content;
      // One test covers a failed open, write or flush, since the stream keeps its error state.
      if (!out.flush()) {
        std::cerr << "ComTypeGen: cannot write " << path << "\n";
        return 1;
      }
    }
  } catch (const EXCEPTION::ExceptionA& e) {
    std::cerr << "ComTypeGen: " << CStringA(e.m_msg).GetString() << "\n";
    return 1;
  }
  return 0;
}
