// ComTypeGen <table.xml> <Interfaces.h>: writes the C++ declarations of an automation type table.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Lib3d/Base/Exception.h"
#include "LibComServer/TypeLibrary.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: ComTypeGen <table.xml> <Interfaces.h>\n";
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
    const std::string header =
        LibComServer::GenerateInterfaceHeader(*LibComServer::TypeLibrary::Read(text.str().c_str()));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << header;
    if (!out.flush()) {
      std::cerr << "ComTypeGen: cannot write " << argv[2] << "\n";
      return 1;
    }
  } catch (const EXCEPTION::ExceptionA& e) {
    std::cerr << "ComTypeGen: " << CStringA(e.m_msg).GetString() << "\n";
    return 1;
  }
  return 0;
}
