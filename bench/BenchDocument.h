// A model opened and meshed as the application does (the document and its visual data, without windows), with the
// display engine's global objects that the item meshes need; for the benchmarks that cut or draw a whole model.
#pragma once

#include <cstdio>
#include <string>

#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/Model.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/STPHelperIF.h"

namespace BENCH {

class MeshedDocument {
 public:
  // Prints "<tool>: cannot open <file>" when the file gives no IFC document; GetModel then answers null. The
  // listener, when given, is told of the model's changes as the main frame is.
  MeshedDocument(const char* tool, const std::string& file, STPIF::STPHelperIF* listener = nullptr) {
    GL3D::JoinGlobalObjects(m_displayObjects);
    m_displayObjects.Build();
    GL3D::Config::ReadSysVal();
    m_app.m_modelListener = listener;
    VelaDbDocument* document = m_app.OpenDocument(PLATFORM::FromNativePath(file));
    auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
    if (!database) {
      std::fprintf(stderr, "%s: cannot open %s\n", tool, file.c_str());
      return;
    }
    document->GetVelaDoc()->m_velaDocument = document;
    database->CreateVisualData({});
    m_model = document->GetVelaDoc()->GetModel();
  }
  ~MeshedDocument() { m_displayObjects.Release(); }
  MeshedDocument(const MeshedDocument&) = delete;
  MeshedDocument& operator=(const MeshedDocument&) = delete;

  GL3D::Model* GetModel() const { return m_model; }
  // The application context the document lives in.
  VelaTestContext& GetContext() { return m_app; }

  // The box of the shown facets.
  GE3D::Extent3d ShownExtent() const {
    GE3D::Extent3d extent;
    for (GL3D::Facet* f : m_model->m_facets) {
      if (f->IsShown() && f->m_extent.IsValid()) extent.Add(f->m_extent);
    }
    return extent;
  }

 private:
  VelaTestContext m_app;
  UTIL::GlobalObjects m_displayObjects;  // after the application, so that it goes first
  GL3D::Model* m_model = nullptr;
};

}  // namespace BENCH
