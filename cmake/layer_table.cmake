# The table the layer check (tests/layers/check_layers.sh) reads, written from the link lines as
# CMake itself resolves them, so that what a file may include has one source: the
# target_link_libraries of its target. Lines of TAB-separated fields:
#
#   library  NAME  FOLDER  INCLUDABLE...   a library of src/: FOLDER is its folder under src/,
#                                          INCLUDABLE its own and those of every library it links
#   outside  NAME  FILE                    a source of that library outside its folder
#   sources  NAME  FILE    INCLUDABLE...   a source FILE (from the project's root) of any other
#                                          target NAME, with the folders that target may include
#
# A library's includable folders are those of the libraries named on its link line and, through
# them, of what those pass on (PUBLIC or INTERFACE); a private link of a library it links passes
# nothing on. Imported and external targets are no folders of ours and are left out.

# Every target defined under `directory`, its subdirectories included.
function(spur_targets_under directory result)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    spur_targets_under("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${result} ${targets} PARENT_SCOPE)
endfunction()

# The project's own target an entry of a link line names, or nothing (a plain library such as
# util, a generator expression, an imported target, or one defined outside the project).
function(spur_own_target entry result)
  set(${result} "" PARENT_SCOPE)
  if(NOT TARGET "${entry}")
    return()
  endif()
  get_target_property(aliased "${entry}" ALIASED_TARGET)
  if(aliased)
    set(entry "${aliased}")
  endif()
  get_target_property(imported "${entry}" IMPORTED)
  get_target_property(directory "${entry}" SOURCE_DIR)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${directory}" NORMALIZE inside)
  if(NOT imported AND inside)
    set(${result} "${entry}" PARENT_SCOPE)
  endif()
endfunction()

# The folder under src/ of a target defined there, or nothing.
function(spur_source_folder target result)
  get_target_property(directory "${target}" SOURCE_DIR)
  set(sources "${PROJECT_SOURCE_DIR}/src")
  cmake_path(IS_PREFIX sources "${directory}" NORMALIZE under)
  if(under AND NOT directory STREQUAL sources)
    cmake_path(RELATIVE_PATH directory BASE_DIRECTORY "${sources}" OUTPUT_VARIABLE folder)
    set(${result} "${folder}" PARENT_SCOPE)
  else()
    set(${result} "" PARENT_SCOPE)
  endif()
endfunction()

# The targets `target` links, directly and through what each passes on.
function(spur_linked_targets target result)
  get_target_property(type "${target}" TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(pending "${target}" INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(pending "${target}" LINK_LIBRARIES)
  endif()
  set(linked "")
  while(pending)
    list(POP_FRONT pending entry)
    spur_own_target("${entry}" own)
    if(NOT own OR own IN_LIST linked)
      continue()
    endif()
    list(APPEND linked "${own}")
    get_target_property(passed "${own}" INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND pending ${passed})
    endif()
  endwhile()
  set(${result} ${linked} PARENT_SCOPE)
endfunction()

# The folders under src/ that `target`'s files may include from, as one TAB-less field.
function(spur_includable_folders target result)
  spur_source_folder("${target}" own)
  set(folders ${own})
  spur_linked_targets("${target}" linked)
  foreach(library IN LISTS linked)
    spur_source_folder("${library}" folder)
    if(folder)
      list(APPEND folders "${folder}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(JOIN folders " " joined)
  set(${result} "${joined}" PARENT_SCOPE)
endfunction()

# The table's lines for one target.
function(spur_layer_lines target result)
  spur_own_target("${target}" own)
  get_target_property(type "${target}" TYPE)
  if(NOT own OR type STREQUAL "UTILITY")
    set(${result} "" PARENT_SCOPE)
    return()
  endif()
  spur_includable_folders("${target}" includable)
  spur_source_folder("${target}" folder)
  get_target_property(directory "${target}" SOURCE_DIR)
  # A source the build generates from the folder's own files lands in its build folder.
  get_target_property(buildDirectory "${target}" BINARY_DIR)
  get_target_property(sources "${target}" SOURCES)
  if(NOT sources)
    set(sources "")
  endif()
  set(lines "")
  set(tab "\t")
  if(folder AND type MATCHES "LIBRARY$")
    string(APPEND lines "library${tab}${target}${tab}${folder}${tab}${includable}\n")
  endif()
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${directory}" NORMALIZE)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${PROJECT_SOURCE_DIR}" OUTPUT_VARIABLE file)
    cmake_path(GET source PARENT_PATH parent)
    if(folder AND type MATCHES "LIBRARY$")
      if(NOT parent STREQUAL directory AND NOT parent STREQUAL buildDirectory)
        string(APPEND lines "outside${tab}${target}${tab}${file}\n")
      endif()
    else()
      string(APPEND lines "sources${tab}${target}${tab}${file}${tab}${includable}\n")
    endif()
  endforeach()
  set(${result} "${lines}" PARENT_SCOPE)
endfunction()

# Writes the table to `path`, leaving the file as it is when nothing changed.
function(spur_write_layer_table path)
  spur_targets_under("${PROJECT_SOURCE_DIR}" targets)
  set(table "")
  foreach(target IN LISTS targets)
    spur_layer_lines("${target}" lines)
    string(APPEND table "${lines}")
  endforeach()
  file(CONFIGURE OUTPUT "${path}" CONTENT "${table}" @ONLY)
endfunction()
