// The process's global objects: one explicit construction in a fixed order before start-up, and destruction
// in the reverse order at the end, whatever order the libraries were linked or their files initialised in.
//
// Each library that owns global objects offers a function that joins them to the list, for example
// LIBUNITTEST::JoinGlobalObjects(). The program's main joins every library it uses, then keeps a
// GlobalObjectsScope for its whole run:
//
//   int main() {
//     GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
//     LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
//     UTIL::GlobalObjectsScope globals;   // built here, destroyed in reverse when main returns
//     ...
//   }
//
// Constants that are complete as stored data (constinit values such as GE3D::Matrix3d::kIdentity) need no
// code and do not join; neither do tables that never change once built, which may be function-local statics (the
// geometry dump's decimals, the per-schema registry facades). Anything mutable, or whose teardown order matters,
// joins at its row (or belongs to its document).
#pragma once

#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"

namespace UTIL {

// The rows of the table of global objects, in order of construction. Objects of one row are built in the
// order they joined.
enum class GlobalRow : int {
  kDisplaySettingMap = 1,   // remembered state of the display-setting dialog, per STEP document
  kTakeOffNames = 2,        // element kinds of the quantity take-off
  kComModule = 3,           // the automation server's module object
  kApplication = 4,         // the application object
  kExplorerTypeName = 5,    // type name last chosen in the IFC explorer
  kGeometryConstants = 6,   // geometry constants that need code to be built (rows 6 to 24)
  kGlobalDefinitions = 25,  // GLOBAL::Global
  kComRegistry = 26,        // the automation class registry
  kUnitTestConfig = 27,     // LIBUNITTEST::UnitTestConfig
  kDisplayConfig = 28,      // GL3D::Config, which reads its stored values
  kGLInfo = 29,             // the OpenGL capability record
  kColorPickShader = 30,    // the shader holder of the colour-pick buffer
  kStlConfig = 32,          // the STL settings
  kSelfTestFolders = 33,    // the self-test data folders of the IFC services and the mesher (rows 33, 34)
};

class GlobalObjects {
 public:
  // The process's list.
  static GlobalObjects& Get();

  GlobalObjects() = default;
  // Releases the objects when the process ends without having done so (exit called during the run).
  ~GlobalObjects();
  GlobalObjects(const GlobalObjects&) = delete;
  GlobalObjects& operator=(const GlobalObjects&) = delete;

  // Adds an object before Build. construct builds it, destroy destroys it (and must not throw). An id that
  // already joined is not added again, so a library may join its objects without knowing who else did.
  void Join(GlobalRow row, std::string id, std::function<void()> construct, std::function<void()> destroy);

  // Builds every joined object in row order. A constructor that fails destroys the objects already built,
  // in reverse, and its exception propagates: the program must not start. Asserts "!IsBuilt()".
  void Build();
  // Destroys the built objects in the reverse order of their construction. Does nothing when not built.
  void Release() noexcept;
  bool IsBuilt() const { return m_built; }

  // The ids in the order of construction.
  std::vector<std::string> GetOrder() const;

 private:
  struct Entry {
    GlobalRow row;
    std::string id;
    std::function<void()> construct;
    std::function<void()> destroy;
  };
  // Indexes of the entries in order of construction: by row, then in order of joining.
  std::vector<size_t> Order() const;

  std::vector<Entry> m_entries;       // in order of joining
  std::vector<size_t> m_constructed;  // indexes into m_entries, in order of construction
  bool m_built = false;
};

// Builds the process's global objects for its own lifetime.
class GlobalObjectsScope {
 public:
  explicit GlobalObjectsScope(GlobalObjects& list = GlobalObjects::Get()) : m_list(list) { m_list.Build(); }
  ~GlobalObjectsScope() { m_list.Release(); }
  GlobalObjectsScope(const GlobalObjectsScope&) = delete;
  GlobalObjectsScope& operator=(const GlobalObjectsScope&) = delete;

 private:
  GlobalObjects& m_list;
};

// Storage of one global object, built and destroyed by the list. The storage itself is constant-initialised,
// so it exists before any code runs; the object lives between Construct and Destroy.
template <class T>
class GlobalInstance {
 public:
  constexpr GlobalInstance() = default;
  GlobalInstance(const GlobalInstance&) = delete;
  GlobalInstance& operator=(const GlobalInstance&) = delete;

  template <class... Args>
  void Construct(Args&&... args) {
    GE3D_ASSERT(!IsConstructed());
    m_object = ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
  }
  void Destroy() noexcept {
    T* object = std::exchange(m_object, nullptr);
    if (object) object->~T();
  }
  bool IsConstructed() const { return m_object != nullptr; }

  // The object; outside the lifetime of the global objects a clear error instead of an unbuilt object.
  T& Get() const {
    if (!m_object) throw GE3D::Exception(L"The global objects of the process are not built.");
    return *m_object;
  }

  // Joins this object to the list at the row.
  template <class... Args>
  void Join(GlobalObjects& list, GlobalRow row, std::string id, Args... args) {
    list.Join(
        row, std::move(id), [this, args...] { Construct(args...); }, [this] { Destroy(); });
  }

 private:
  alignas(T) unsigned char m_storage[sizeof(T)] = {};
  T* m_object = nullptr;
};

}  // namespace UTIL
