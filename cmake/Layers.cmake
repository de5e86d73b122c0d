# One library per layer, and each offers its users its own folder only:
#
#   platform (Qt-free base, then the Qt Core part)
#     <- mapfile, scanner <- core <- packaging <- cli, ui <- app
#   components <- platform only; the stand-in archiver <- the Qt-free base only;
#   packaging may read the stand-in's Qt-free facts.
#
# Sources include "folder/Header.h". No library puts the source root on the
# include path; instead <build>/layers/<target>/ holds a link named after the
# layer's folder (or, for a part of a folder, links to single headers), and
# that is the target's public include folder. A file therefore finds the
# headers of its own layer and of the layers its library links, and an
# include of a layer above its own does not build (tests/layers checks it).

# trelvik_layer_folder(target folder): target offers all of folder.
function(trelvik_layer_folder target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  _trelvik_layer_include(${target} ${root})
endfunction()

# trelvik_layer_headers(target folder header...): target offers only these
# headers of folder.
function(trelvik_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  foreach(header ${ARGN})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder}/${header} ${root}/${folder}/${header} SYMBOLIC)
  endforeach()
  _trelvik_layer_include(${target} ${root})
endfunction()

function(_trelvik_layer_include target root)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
