// The interface of an add-in: a shared object in the program's add-in folder whose factory "CreateInstance"
// returns an object of this class. An add-in may open model files of its own extensions (it makes their
// databases), answer command names the application does not know, and bring definitions of its own.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace GLOBAL {
class Global;
}
namespace GL3D {
class Config;
}

class VelaDbDatabaseA;
class VelaDbDocumentMgr;

class VELA_EXPORT VelaAddInIF {
 public:
  VelaAddInIF() = default;
  VelaAddInIF& operator=(const VelaAddInIF&) { return *this; }

  // Whether the add-in opens files of the extension (with its dot).
  virtual bool IsMyFile(const wchar_t* extension) = 0;
  // A new, empty database for a file the add-in accepted; the caller owns it.
  virtual VelaDbDatabaseA* CreateDatabase() = 0;
  // Called once before the add-in is released: the add-in stores its settings, withdraws its definitions and
  // deletes itself.
  virtual void Terminate(GLOBAL::Global* global) = 0;
  // Shows information about the add-in.
  virtual void ShowInfo() = 0;
  // Runs the named command when the add-in knows it; true when it handled the name.
  virtual bool RunCommand(const CString& commandName) = 0;
  // The add-in's application object (any object of the add-in with the add-in's lifetime): the key of its
  // definitions in the definition holders.
  virtual const void* GetApp() = 0;
  // Called once, right after the object was made and before it joins the add-ins.
  virtual void Initialize(GLOBAL::Global* global) = 0;
  // Texts of the add-in manager dialog.
  virtual CString GetName() = 0;
  virtual CString GetDescription() = 0;
  virtual CString GetAuthor() = 0;
  virtual ~VelaAddInIF();

  // The application's document manager.
  VelaDbDocumentMgr* GetVelaDbDocumentMgr() const;
  // Not offered to add-ins: fails the assertion "FALSE".
  GL3D::Config* GetGL3DConfig() const;

  // System variables by name (typed getters and setters over the process's definitions). A name no definition
  // declares, or a variable of another type, fails the lookup's assertion.
  class VELA_EXPORT SysValHelper {
   public:
    SysValHelper& operator=(const SysValHelper&) { return *this; }
    static bool GetBool(const CString& name);
    static int GetInt(const CString& name);
    static double GetReal(const CString& name);
    static CString GetStr(const CString& name);
    static GE3D::Point3d GetPt3d(const CString& name);
    static GE3D::Point2d GetPt2d(const CString& name);
    static void SetBool(const CString& name, bool value);
    static void SetInt(const CString& name, int value);
    static void SetReal(const CString& name, double value);
    static void SetStr(const CString& name, const CString& value);
    static void SetPt3d(const CString& name, const GE3D::Point3d& value);
    static void SetPt2d(const CString& name, const GE3D::Point2d& value);
  };

 protected:
  VelaAddInIF(const VelaAddInIF&) = default;
  // The text of a message of that application's definitions (null: the libraries') in the current language.
  static CString GetMsg(const void* app, const CString& name);
};

// The factory every add-in exports under this name.
extern "C" {
typedef VelaAddInIF* (*VelaAddInFactory)();
}
inline constexpr const char* kVelaAddInFactoryName = "CreateInstance";
