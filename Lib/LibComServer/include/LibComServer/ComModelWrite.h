// How the automation objects change a STEP model: every write of a member (an attribute's value put, an instance
// made or deleted) runs through the writer the program installs (a deletion through its deleter, below) while it serves
// automation, which makes it an edit of the model's document (the products that depend on what changed meshed again,
// views and panes told, the document marked modified; no undo mark of its own: marks are the client's). Without a
// writer the write runs as it is. Either way the STEP layer records the undo units and tells the model's listener.
#pragma once

#include <functional>
#include <vector>

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LibComServer {

// The writes; they return the instances they changed.
using ComModelWrite = std::function<std::vector<STPIF::Instance*>()>;
using ComModelWriter = void (*)(STPIF::STPHelper& model, const ComModelWrite& write);

void SetComModelWriter(ComModelWriter writer);
ComModelWriter GetComModelWriter();

// Runs the writes on the model through the installed writer, or as they are without one.
void ComWriteModel(STPIF::STPHelper& model, const ComModelWrite& write);

// How a member deletes an instance of a model's data section: the deleter the program installs makes it the
// program's own deletion (what only the instance needed goes with it; an instance that others still use is refused
// by a thrown error that names it, with nothing deleted) and returns the instances it changed. It runs inside the
// writes (ComWriteModel). Without one, the instance alone is marked deleted.
using ComModelDeleter = std::vector<STPIF::Instance*> (*)(STPIF::STPHelper& model, STPIF::Instance& instance);

void SetComModelDeleter(ComModelDeleter deleter);
ComModelDeleter GetComModelDeleter();

}  // namespace LibComServer
