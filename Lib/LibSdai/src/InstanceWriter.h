// Exchange-file text of whole instances: simple, complex and those of entities the schema does not know.
#pragma once

#include <string>

class InstMgr;
class SDAI_Application_instance;

namespace SDAI {

struct WriteState;

// "#id=NAME(...);" without a line end. With a write state, references to instances with the deletion mark are
// cut and counted; with an instance list, the references in the parameters of an unknown entity are checked
// against it as well.
void WriteInstance(std::string& out, const SDAI_Application_instance& inst, WriteState* ws, const InstMgr* instances);
// "NAME(...);" of a header instance (no id).
void WriteHeaderInstance(std::string& out, const SDAI_Application_instance& inst, WriteState* ws);

}  // namespace SDAI
