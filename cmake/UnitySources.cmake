# Compiles the sources of a library folder by folder, each folder as one unit.
#
# CMake's own unity sources include every file by its absolute path, so a clone of the tree in
# another folder gives them other contents and ccache finds none of the objects an earlier clone
# left. These units include their files relative to ROOT, which must be an include directory of
# the target: ccache (CCACHE_BASEDIR) hands the compiler that directory as a relative path, so
# two clones of the same revision compile the same text and share every object.
#
# What a file keeps to itself (an anonymous namespace, a static function) must not share a name
# with another file of its folder. The units are rewritten only when the list of files changes,
# so a configure run rebuilds nothing by itself; an edited file rebuilds its unit through the
# compiler's dependency list like any included file.
#
#   dravolen_unity_sources(TARGET ROOT [BATCH n] [SEPARATE file...])
# SEPARATE files are compiled on their own, outside their folder's unit. With BATCH, a folder's
# files (in name order) are split into units of at most n files each, so that a target of one big
# folder still compiles on several cores.
function(dravolen_unity_sources target root)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "BATCH" "SEPARATE")
  get_target_property(sources ${target} SOURCES)
  set(groups)
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$" OR src IN_LIST arg_SEPARATE)
      continue()
    endif()
    file(RELATIVE_PATH rel ${root} ${src})
    get_filename_component(folder ${rel} DIRECTORY)
    string(REPLACE "/" "_" group "${folder}")
    if(arg_BATCH)
      if(NOT DEFINED count_${group})
        set(count_${group} 0)
      endif()
      math(EXPR batch "${count_${group}} / ${arg_BATCH} + 1")
      math(EXPR count_${group} "${count_${group}} + 1")
      set(group "${group}_${batch}")
    endif()
    if(NOT group IN_LIST groups)
      list(APPEND groups ${group})
      set(content_${group} "// Written by the build (cmake/UnitySources.cmake): the files of ${folder}/.\n")
    endif()
    string(APPEND content_${group} "#include \"${rel}\"\n")
    # Still listed with the target, for editors, but compiled through the unit.
    set_source_files_properties(${src} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  foreach(group IN LISTS groups)
    set(unit ${CMAKE_BINARY_DIR}/unity/${target}/${group}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "${content_${group}}" @ONLY)
    target_sources(${target} PRIVATE ${unit})
  endforeach()
endfunction()
