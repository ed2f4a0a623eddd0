// The two instance lists of a model by section, for callers that name the section (the automation objects): the
// data list and the header list (FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA).
#pragma once

namespace STPIF {

class STPHelper;
class STPInstMgr;

// The header instance manager of the model; never null.
STPInstMgr* GetHeaderInstMgr(const STPHelper& model);

}  // namespace STPIF
