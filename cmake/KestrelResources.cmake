# Embedding files into a target as resources: byte arrays generated at build time, with a table from
# (type, id) to bytes that the program registers with UTIL::RegisterResources (Util/Resources.h).
#
# kestrel_embed_resources(<target>
#   FUNCTION <name>                 the generated function returning the table (UTIL::ResourceTable)
#   [NAMESPACE <ns>]                the namespace it is declared in (none when omitted)
#   [RESOURCES <type> <id> <file> ...]   resources given inline
#   [MANIFEST <file> ...])          resources listed in manifest files, one "<type> <id> <file>" per line;
#                                   files relative to the manifest; blank lines and lines starting with #
#                                   are skipped
#
# The target gets the generated source and the header "<FUNCTION>.h" declaring the function. Types are the
# resource types the program asks for ("XML" for the definition documents, "BITMAP" for pictures); ids
# are integers. A file that changes is embedded again at the next build; a changed manifest re-runs CMake.

set(KESTREL_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake")

function(kestrel_embed_resources target)
  cmake_parse_arguments(KE "" "FUNCTION;NAMESPACE" "RESOURCES;MANIFEST" ${ARGN})
  if(NOT KE_FUNCTION)
    message(FATAL_ERROR "kestrel_embed_resources(${target}): FUNCTION is required")
  endif()

  set(entries "")
  # Inline resources: triples of type, id, file.
  list(LENGTH KE_RESOURCES count)
  math(EXPR rest "${count} % 3")
  if(NOT rest EQUAL 0)
    message(FATAL_ERROR "kestrel_embed_resources(${target}): RESOURCES takes triples <type> <id> <file>")
  endif()
  set(index 0)
  while(index LESS count)
    list(GET KE_RESOURCES ${index} type)
    math(EXPR index "${index} + 1")
    list(GET KE_RESOURCES ${index} id)
    math(EXPR index "${index} + 1")
    list(GET KE_RESOURCES ${index} file)
    math(EXPR index "${index} + 1")
    get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND entries "${type}|${id}|${file}")
  endwhile()

  # Manifest files.
  foreach(manifest IN LISTS KE_MANIFEST)
    get_filename_component(manifest "${manifest}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(base "${manifest}" DIRECTORY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${manifest}")
    file(STRINGS "${manifest}" lines)
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      if(line STREQUAL "" OR line MATCHES "^#")
        continue()
      endif()
      if(NOT line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)[ \t]+(-?[0-9]+)[ \t]+(.+)$")
        message(FATAL_ERROR "${manifest}: expected '<type> <id> <file>', found '${line}'")
      endif()
      set(type "${CMAKE_MATCH_1}")
      set(id "${CMAKE_MATCH_2}")
      get_filename_component(file "${CMAKE_MATCH_3}" ABSOLUTE BASE_DIR "${base}")
      list(APPEND entries "${type}|${id}|${file}")
    endforeach()
  endforeach()

  # Check the entries now, so that a mistake shows when CMake runs rather than in the generated code.
  set(files "")
  set(seen "")
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 type)
    list(GET parts 1 id)
    list(GET parts 2 file)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "kestrel_embed_resources(${target}): ${type} ${id}: no file ${file}")
    endif()
    if("${type}|${id}" IN_LIST seen)
      message(FATAL_ERROR "kestrel_embed_resources(${target}): ${type} ${id} is given twice")
    endif()
    list(APPEND seen "${type}|${id}")
    list(APPEND files "${file}")
  endforeach()

  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/generated/${target}")
  set(list_file "${out_dir}/${KE_FUNCTION}.resources")
  set(out_cpp "${out_dir}/${KE_FUNCTION}.cpp")
  set(out_h "${out_dir}/${KE_FUNCTION}.h")
  string(REPLACE ";" "\n" list_text "${entries}")
  file(MAKE_DIRECTORY "${out_dir}")
  # Written only when it changes, so an unchanged list does not rebuild the table.
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${list_text}\n" @ONLY)

  add_custom_command(
    OUTPUT "${out_cpp}" "${out_h}"
    COMMAND "${CMAKE_COMMAND}" "-DLIST_FILE=${list_file}" "-DOUT_CPP=${out_cpp}" "-DOUT_H=${out_h}"
            "-DFUNCTION=${KE_FUNCTION}" "-DNAMESPACE=${KE_NAMESPACE}" -P "${KESTREL_EMBED_SCRIPT}"
    DEPENDS "${list_file}" "${KESTREL_EMBED_SCRIPT}" ${files}
    COMMENT "Embedding the resources of ${target} (${KE_FUNCTION})"
    VERBATIM)
  target_sources(${target} PRIVATE "${out_cpp}" "${out_h}")
  target_include_directories(${target} PUBLIC "$<BUILD_INTERFACE:${out_dir}>")
endfunction()
