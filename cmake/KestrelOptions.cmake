# Compiler settings shared by every target of the project, and the helpers that declare libraries and tests.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(KESTREL_SANITIZE)
  # -O1 with line tables: the sanitizers' own advice, about twice as fast to compile as -O2 with full debug
  # information, and still enough for symbolised stack traces. These come after the build type's flags and win.
  add_compile_options(-O1 -g1)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code only: generated tables and third-party headers are not held to them.
function(kestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KESTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12 at -O2 and above reports impossible overlaps inside std::string's own copies (GCC bug 105329):
    # still shown, never fatal. Sanitizer builds compile at -O1, where it does not happen.
    if(NOT KESTREL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()

# kestrel_library(NAME [DEPENDS libs...])
# A library is a folder: public headers under include/, sources under src/ (any depth), tests under tests/.
function(kestrel_library name)
  cmake_parse_arguments(KL "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/*.c")
  kestrel_unity_library_sources(sources ${name} ${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${KL_DEPENDS} PRIVATE ${KL_PRIVATE_DEPENDS})
  kestrel_warnings(${name})
endfunction()

# Test-support headers every test executable may include (LibUnitTest/Prerequisite.h: KESTREL_REQUIRE).
# Only with tests or benchmarks: the application's own build (scripts/run) has no GoogleTest.
if(KESTREL_TESTS OR KESTREL_BENCH)
  add_library(KestrelTesting INTERFACE)
  target_include_directories(KestrelTesting INTERFACE "${CMAKE_CURRENT_LIST_DIR}/../Lib/LibUnitTest/testing/include")
  target_link_libraries(KestrelTesting INTERFACE GTest::gtest)
  # Folders of its own for every test and benchmark process, also one a person runs by hand (see
  # Lib/LibUnitTest/testing/src/OwnProcessFolders.cpp): its object is linked into each of them, the tests' through
  # KestrelTestMain, the one main every test executable links.
  add_library(KestrelOwnFolders OBJECT "${CMAKE_CURRENT_LIST_DIR}/../Lib/LibUnitTest/testing/src/OwnProcessFolders.cpp")
  target_link_libraries(KestrelOwnFolders PRIVATE KestrelTesting)
  kestrel_warnings(KestrelOwnFolders)
  add_library(KestrelTestMain INTERFACE)
  target_link_libraries(KestrelTestMain INTERFACE KestrelTesting GTest::gtest GTest::gtest_main
    $<TARGET_OBJECTS:KestrelOwnFolders>)
  # The fonts of the tests (KESTREL_TEST_FONTCONFIG), given to every CTest entry.
  include(TestFonts)
endif()

set(KESTREL_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/TestSuites.cmake")
# The start of every CTest entry's command (tests and benchmarks' smoke runs): folders of the process's own, and an X
# server of its own for a window suite (scripts/test-process --display).
set(KESTREL_TEST_RUNNER "${PROJECT_SOURCE_DIR}/scripts/test-process")

# kestrel_register_suites(EXE LABEL [NAME prefix] [SOLO suites...] [WINDOWS suites...] [RELEASE suites...])
# Registers one CTest entry per GoogleTest suite of the executable (named "<prefix>/<Suite>", labelled LABEL); the
# suites listed in SOLO must run each test in a process of its own (process-wide state, exit behaviour, or long tables
# whose rows are better run side by side) and keep one entry per test. Every entry runs through KESTREL_TEST_RUNNER,
# with settings, state, data and temporary folders of its own. The suites listed in WINDOWS show windows and read them
# back (screenshots, focus): each of their entries (label "window"; a long suite in parts of about four tests, so
# that no entry holds a run for minutes under the sanitizers) gets an X server of its own, so that they run side by
# side and no other test's window lies over theirs. Every entry sees only the tests' fonts (FONTCONFIG_FILE,
# cmake/TestFonts.cmake). The suites listed in RELEASE also carry the label "release": checks of whole models that take
# many minutes under the sanitizers, which scripts/test runs in its Release leg only (the sanitizer leg runs their
# sampled variants). The list of suites is read from the executable after each build.
function(kestrel_register_suites exe label)
  cmake_parse_arguments(KR "" "NAME" "SOLO;WINDOWS;RELEASE" ${ARGN})
  if(NOT KR_NAME)
    set(KR_NAME ${label})
  endif()
  # Test executables are linked without position independence: a position-independent test binary under the
  # sanitizers carries about two million relative relocations, which every one of its processes applies at start.
  target_link_options(${exe} PRIVATE -no-pie)
  # A test's own sources compile under AddressSanitizer only: test objects are most of a cold build's compile
  # time, and GCC's UBSan instrumentation on top of ASan's about doubles the time it spends optimising and
  # generating them (ASan alone costs a fifth over no sanitizer). The libraries, where the checked work happens,
  # keep every check of both. What the tests lose is UBSan's checks of their own code and of the header code they
  # instantiate; their memory errors are still caught. (-O0 would compile them faster still, but test helpers that
  # walk whole models through the standard containers then run ten times slower.)
  if(KESTREL_SANITIZE)
    target_compile_options(${exe} PRIVATE -fno-sanitize=undefined)
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake")
  string(REPLACE ";" "\\;" solo "${KR_SOLO}")
  string(REPLACE ";" "\\;" windows "${KR_WINDOWS}")
  string(REPLACE ";" "\\;" release "${KR_RELEASE}")
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "EXE=$<TARGET_FILE:${exe}>" -D "OUT=${out}" -D "LABEL=${label}"
            -D "PREFIX=${KR_NAME}" -D "SOLO=${solo}" -D "WINDOWS=${windows}" -D "RELEASE=${release}"
            -D "WORKDIR=${CMAKE_CURRENT_BINARY_DIR}" -D "FONTCONFIG=${KESTREL_TEST_FONTCONFIG}"
            -D "RUNNER=${KESTREL_TEST_RUNNER}" -P "${KESTREL_SUITES_SCRIPT}"
    BYPRODUCTS "${out}"
    VERBATIM)
  # CTest reads the list through a wrapper: an executable not built yet shows as one failing "..._NOT_BUILT" entry;
  # a list older than the script that writes it is written again first (the script changed, the executable did not).
  set(wrapper "${CMAKE_CURRENT_BINARY_DIR}/${exe}_include.cmake")
  string(CONCAT content
    "if(EXISTS [==[${out}]==])\n"
    "  if([==[${KESTREL_SUITES_SCRIPT}]==] IS_NEWER_THAN [==[${out}]==])\n"
    "    execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -D [==[EXE=$<TARGET_FILE:${exe}>]==] -D [==[OUT=${out}]==]\n"
    "      -D [==[LABEL=${label}]==] -D [==[PREFIX=${KR_NAME}]==] -D [==[SOLO=${solo}]==] -D [==[WINDOWS=${windows}]==]\n"
    "      -D [==[RELEASE=${release}]==] -D [==[WORKDIR=${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      -D [==[FONTCONFIG=${KESTREL_TEST_FONTCONFIG}]==] -D [==[RUNNER=${KESTREL_TEST_RUNNER}]==]\n"
    "      -P [==[${KESTREL_SUITES_SCRIPT}]==])\n"
    "  endif()\n"
    "  include([==[${out}]==])\n"
    "else()\n"
    "  add_test([==[${KR_NAME}/${exe}_NOT_BUILT]==] [==[${exe}_NOT_BUILT]==])\n"
    "  set_tests_properties([==[${KR_NAME}/${exe}_NOT_BUILT]==] PROPERTIES LABELS [==[${label}]==])\n"
    "endif()\n")
  file(GENERATE OUTPUT "${wrapper}" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${wrapper}")
endfunction()

# kestrel_test_process_checks(): the CTest entries that prove the runner's isolation: "TestProcess/OwnFolders" (what
# processes write stays in folders of their own, each display is the process's own, and a test executable and a
# benchmark run by hand make their own) and "TestProcess/EveryEntry"
# (every entry of the build runs through the runner); see cmake/TestProcessCheck.cmake.
function(kestrel_test_process_checks)
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/TestProcessCheck.cmake")
  # Run by hand as well: a test executable that writes a settings file and a file in each of its folders, and a
  # benchmark that fills the graphics driver's shader cache (the cache folder's) and leaves no temporary folder.
  set(by_hand "$<TARGET_FILE:LibUnitTestTests> --gtest_filter=OwnProcessFolders.*")
  string(APPEND by_hand "$<$<TARGET_EXISTS:gl_meshes>:|$<TARGET_FILE:gl_meshes>>")
  add_test(NAME TestProcess/OwnFolders
    COMMAND "${KESTREL_TEST_RUNNER}" -- "${CMAKE_COMMAND}" -D CHECK=folders -D "RUNNER=${KESTREL_TEST_RUNNER}"
            -D "WATCHED=${PROJECT_BINARY_DIR}/test-process-check" -D "BY_HAND=${by_hand}" -P "${script}")
  add_test(NAME TestProcess/EveryEntry
    COMMAND "${KESTREL_TEST_RUNNER}" -- "${CMAKE_COMMAND}" -D CHECK=entries -D "RUNNER=${KESTREL_TEST_RUNNER}"
            -D "BUILD=${PROJECT_BINARY_DIR}" -D "CTEST=${CMAKE_CTEST_COMMAND}" -P "${script}")
  set_tests_properties(TestProcess/OwnFolders TestProcess/EveryEntry PROPERTIES LABELS TestProcess)
endfunction()

# kestrel_unity_sources(OUT_VAR EXE sources...): the sources in batches of KESTREL_UNITY_BATCH files, each batch a
# generated file that includes its sources, so that the headers every test includes (GoogleTest, the libraries',
# wxWidgets, OpenCASCADE) are compiled once per batch instead of once per file. Batches follow the sorted file
# names, so adding a file moves few others. Each generated file names its sources by paths relative to itself:
# the same in every clone of the repository, so that the compiler cache serves another checkout of the same code.
# The files of one batch share one translation unit: names at namespace scope (anonymous namespaces and static
# functions included) must differ between the files of a target.
set(KESTREL_UNITY_BATCH 6 CACHE STRING "Sources per compiler run when KESTREL_UNITY_TESTS or KESTREL_UNITY_LIBS is on")
# Files that still share a name at namespace scope with another of their target (a helper, a constant, a case
# structure), whose headers' macros break the files after them (Xlib's None, Status ...), or with compile
# definitions of their own: each compiles alone. Paths from the repository's root.
set(KESTREL_UNITY_ALONE
  App/Analysis/src/ExportAsSTL.cpp
  App/Analysis/src/TakeOff.cpp
  App/Analysis/tests/ExportAsSTLTest.cpp
  App/Analysis/tests/TakeOffReinforcingBarTest.cpp
  App/Analysis/tests/TakeOffTest.cpp
  App/Commands/src/VelaCommandIfcEditDelete.cpp
  App/Commands/src/VelaCommandViewSearch.cpp
  App/Doc/src/VelaAppAccess.cpp
  App/Doc/tests/AutomationTest.cpp
  App/Shell/tests/TestDisplay.cpp
  Lib/Lib3d/src/Ge3d/EllipseArc2d.cpp
  Lib/Lib3d/tests/Ge3d/ArchiveTest.cpp
  Lib/Lib3d/tests/Ge3d/CompositeCurve2dTest.cpp
  Lib/Lib3d/tests/Ge3d/DefiningPtsTest.cpp
  Lib/Lib3d/tests/Ge3d/Line3dTest.cpp
  Lib/Lib3d/tests/Ge3d/LineSegmentsTest.cpp
  Lib/Lib3d/tests/Ge3d/PointVectorTest.cpp
  Lib/LibComServer/src/CoSTEPAttrSelect.cpp
  Lib/LibComServer/tests/RheaApplicationTest.cpp
  Lib/LibCtrl/src/CommandPromptWnd.cpp
  Lib/LibCtrl/src/CtTreeCtrlImp.cpp
  Lib/LibCtrl/src/HistroyComboBox.cpp
  Lib/LibCtrl/tests/CtTreeCtrlImpTest.cpp
  Lib/LibCtrl/tests/TreeItemsMemoryTest.cpp
  Lib/LibGL/tests/FrameTest.cpp
  Lib/LibGL/tests/ModelTest.cpp
  Lib/LibIFC/src/MesherIfcStepcode/MesherSweeps.cpp
  Lib/LibIFC/tests/MesherBrepsTest.cpp
  Lib/LibIFC/tests/MesherPipelineTest.cpp
  Lib/LibIFC/tests/MesherSweptDisksTest.cpp
  Lib/LibMfc/src/DocPaneTree.cpp
  Lib/LibMfc/tests/RibbonWindowTest.cpp
  Lib/LibMfc/tests/TreePaneWindowTest.cpp
  Lib/LibOpenCascade/tests/OccHelperTest.cpp
  Lib/LibOpenCascade/tests/OssSolidTest.cpp
  Lib/LibPlatform/src/DataFolder.cpp
  Lib/LibSdai/src/STEPfile.cpp
  Lib/LibSdai/tests/SchemaTablesTest.cpp
  Lib/LibStepcode/src/AttrAggrSelect.cpp
  Lib/LibStepcode/src/AttrScalar.cpp
  Lib/LibStepcode/src/AttrSelect.cpp
  Lib/LibStepcode/src/SelectText.cpp
  Lib/LibStepcode/tests/AttrAggrTest.cpp
  Lib/LibStepcode/tests/AttrScalarTest.cpp
  Lib/LibStepcode/tests/InstanceTest.cpp
  Lib/LibStepcode/tests/RegHelperTest.cpp
  Lib/LibStepcode/tests/STPHelperTest.cpp
  Lib/LibStepcode/tests/StoredStringFileTest.cpp)
function(kestrel_unity_sources out exe)
  set(sources "")
  set(alone "")
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH from_root "${PROJECT_SOURCE_DIR}" "${source}")
    if(from_root IN_LIST KESTREL_UNITY_ALONE)
      list(APPEND alone "${source}")
    else()
      list(APPEND sources "${source}")
    endif()
  endforeach()
  list(SORT sources)
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/unity/${exe}")
  set(batches "")
  set(text "")
  set(count 0)
  set(index 0)
  foreach(source IN LISTS sources ITEMS "")
    if(NOT source STREQUAL "")
      file(RELATIVE_PATH relative "${folder}" "${source}")
      string(APPEND text "#include \"${relative}\"\n")
      math(EXPR count "${count} + 1")
    endif()
    if(count GREATER 0 AND (count EQUAL KESTREL_UNITY_BATCH OR source STREQUAL ""))
      set(batch "${folder}/batch${index}.cpp")
      # Written only when it changes, so that a new configure run recompiles nothing.
      file(CONFIGURE OUTPUT "${batch}" CONTENT "${text}" @ONLY)
      list(APPEND batches "${batch}")
      math(EXPR index "${index} + 1")
      set(text "")
      set(count 0)
    endif()
  endforeach()
  set(${out} ${batches} ${alone} PARENT_SCOPE)
endfunction()

# kestrel_unity_library_sources(OUT_VAR TARGET sources...): with KESTREL_UNITY_LIBS, a library's C++ sources in
# batches as kestrel_unity_sources makes them; C sources and generated tables (which compile with options of their
# own) stay apart.
function(kestrel_unity_library_sources out target)
  if(NOT KESTREL_UNITY_LIBS)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  set(batched "")
  set(apart "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$" AND NOT source MATCHES "/generated/")
      list(APPEND batched "${source}")
    else()
      list(APPEND apart "${source}")
    endif()
  endforeach()
  kestrel_unity_sources(batched ${target} ${batched})
  set(${out} ${batched} ${apart} PARENT_SCOPE)
endfunction()

# kestrel_tests(LABEL [NAME name] [DEPENDS libs...] [SOLO suites...] [WINDOWS suites...] [RELEASE suites...])
# Every tests/*.cpp of the folder becomes one GoogleTest executable <name>Tests (name defaults to LABEL) whose
# suites are CTest entries "<name>/<Suite>" labelled LABEL (see kestrel_register_suites). Run one test by name
# with the executable and --gtest_filter, for example build/test/Lib/Lib3d/Lib3dTests --gtest_filter=Arc2d.*
function(kestrel_tests label)
  if(NOT KESTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(KT "" "NAME" "DEPENDS;SOLO;WINDOWS;RELEASE" ${ARGN})
  if(NOT KT_NAME)
    set(KT_NAME ${label})
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(exe ${KT_NAME}Tests)
  if(KESTREL_UNITY_TESTS)
    kestrel_unity_sources(sources ${exe} ${sources})
  endif()
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${KT_DEPENDS} KestrelTestMain)
  kestrel_configured_paths(${exe} KESTREL_TEST_DATA_DIR "${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    KESTREL_SHARED_DATA_DIR "${KESTREL_SHARED_DATA_DIR}")
  kestrel_warnings(${exe})
  kestrel_register_suites(${exe} ${label} NAME ${KT_NAME} SOLO ${KT_SOLO} WINDOWS ${KT_WINDOWS} RELEASE ${KT_RELEASE})
endfunction()

# kestrel_configured_paths(...): paths given to programs at run time, not on compile lines.
include(KestrelConfiguredPaths)

# kestrel_embed_resources(...): files embedded as resources (see KestrelResources.cmake).
include(KestrelResources)
