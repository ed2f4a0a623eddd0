# Compiler settings shared by every target of the project, and the helpers that declare libraries and tests.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(KESTREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings for our own code only: generated tables and third-party headers are not held to them.
function(kestrel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(KESTREL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kestrel_library(NAME [DEPENDS libs...])
# A library is a folder: public headers under include/, sources under src/ (any depth), tests under tests/.
function(kestrel_library name)
  cmake_parse_arguments(KL "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/src/*.c")
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}/include" PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC ${KL_DEPENDS} PRIVATE ${KL_PRIVATE_DEPENDS})
  kestrel_warnings(${name})
endfunction()

# kestrel_tests(LABEL [DEPENDS libs...])
# Every tests/*.cpp of the folder becomes one GoogleTest executable whose tests carry the CTest label LABEL.
function(kestrel_tests label)
  if(NOT KESTREL_TESTS)
    return()
  endif()
  cmake_parse_arguments(KT "" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(exe ${label}Tests)
  add_executable(${exe} ${sources})
  target_link_libraries(${exe} PRIVATE ${KT_DEPENDS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    KESTREL_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data"
    KESTREL_SHARED_DATA_DIR="${KESTREL_SHARED_DATA_DIR}")
  kestrel_warnings(${exe})
  # Parameterised cases are named by index: printed values may hold addresses that change from run to run.
  gtest_discover_tests(${exe} NO_PRETTY_VALUES PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()

# kestrel_embed_resources(...): files embedded as resources (see KestrelResources.cmake).
include(KestrelResources)
