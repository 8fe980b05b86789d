# Checks the layers of src/ as the build sets them up (run by ctest as
# "cmake -DLAYERS=... -DCOMPILER=... -DSOURCES=... -DWORK=... -P this"):
#  1. each layer depends only on layers below it in the order below;
#  2. with a layer's include directories, the headers of every layer it does
#     not depend on are not found, so such an include fails to compile, while
#     its own headers compile;
#  3. no include in the sources climbs out of its folder ("../").
cmake_minimum_required(VERSION 3.22)
include(${LAYERS})

set(order base store scan baselists results marking tools figures export run)
set(failures 0)
macro(fail message)
  message(SEND_ERROR "${message}")
  math(EXPR failures "${failures} + 1")
endmacro()

foreach(layer ${layers})
  if(NOT layer IN_LIST order)
    fail("layer ${layer} has no place in the order of the layers")
  endif()
endforeach()

file(MAKE_DIRECTORY ${WORK})
foreach(layer ${layers})
  list(FIND order ${layer} place)
  set(flags)
  set(seen)
  foreach(dir ${includes_${layer}})
    list(APPEND flags -I${dir})
    get_filename_component(other ${dir} NAME)
    if(other IN_LIST order)
      list(APPEND seen ${other})
      list(FIND order ${other} otherplace)
      if(otherplace GREATER place)
        fail("${layer} sees ${other}, a layer above it")
      endif()
    endif()
  endforeach()

  foreach(other ${layers})
    if(other IN_LIST seen AND NOT other STREQUAL layer)
      continue()  # a layer below: the build itself compiles such includes
    endif()
    set(source ${WORK}/${layer}_includes_${other}.cpp)
    file(WRITE ${source} "#include \"${header_${other}}\"\n")
    execute_process(COMMAND ${COMPILER} -std=c++17 -fsyntax-only ${flags} ${source}
                    RESULT_VARIABLE status ERROR_VARIABLE output OUTPUT_QUIET)
    if(other STREQUAL layer)
      if(NOT status EQUAL 0)
        fail("${layer}: its own ${header_${other}} does not compile:\n${output}")
      endif()
    elseif(status EQUAL 0 OR NOT output MATCHES "${header_${other}}: No such file")
      fail("${layer} can include ${header_${other}} of ${other}:\n${output}")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE sources ${SOURCES}/src/*.h ${SOURCES}/src/*.cpp ${SOURCES}/cli/*.h
     ${SOURCES}/cli/*.cpp ${SOURCES}/gui/*.h ${SOURCES}/gui/*.cpp)
foreach(source ${sources})
  file(STRINGS ${source} climbing REGEX "^[ \t]*#[ \t]*include[ \t]*\"[.][.]/")
  if(climbing)
    fail("${source}: ${climbing}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering rule(s) broken")
endif()
message(STATUS "layers checked: ${layers}")
