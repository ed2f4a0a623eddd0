// The framework document of a model.
#include "App/VelaMVDoc.h"

VelaMVDoc::VelaMVDoc() = default;
VelaMVDoc::~VelaMVDoc() = default;

void VelaMVDoc::SetPathName(const CString& pathName) { m_pathName = pathName; }

void VelaMVDoc::SetModifiedFlag(BOOL modified) { m_modified = modified != FALSE; }
