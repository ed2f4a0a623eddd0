# The application's embedded resources: its definition documents (XML 299, 300, 301), and the ribbon
# pictures and application button image (BITMAP 3005 to 3256 and 7007), which App/res/icons/make_icons.py
# draws from the icon list of the GUI definition when CMake runs.
#
# kestrel_app_resources(<target> FUNCTION <name>) embeds them all into target (see kestrel_embed_resources).

set(KESTREL_APP_RES_DIR "${CMAKE_CURRENT_LIST_DIR}")

function(kestrel_app_resources target)
  cmake_parse_arguments(KA "" "FUNCTION" "" ${ARGN})
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
  set(icons "${CMAKE_BINARY_DIR}/App/res/icons")
  set(script "${KESTREL_APP_RES_DIR}/icons/make_icons.py")
  set(gui "${KESTREL_APP_RES_DIR}/Gui.xml")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}" "${gui}")
  if(NOT EXISTS "${icons}/resources.txt" OR "${script}" IS_NEWER_THAN "${icons}/resources.txt"
     OR "${gui}" IS_NEWER_THAN "${icons}/resources.txt")
    execute_process(COMMAND "${Python3_EXECUTABLE}" "${script}" "${gui}" "${icons}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "The ribbon pictures could not be drawn (make_icons.py failed)")
    endif()
  endif()
  kestrel_embed_resources(${target} FUNCTION ${KA_FUNCTION}
    MANIFEST "${KESTREL_APP_RES_DIR}/resources.txt" "${icons}/resources.txt")
endfunction()
