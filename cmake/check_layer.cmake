# Checks that the sources of one layer's library can include the headers of
# their own folder and of the layers below, and no header of a folder beside
# or above them: each folder's first header is compiled with exactly the
# library's include folders.
#   cmake -DCOMPILER=... -DLAYER=chart "-DINCLUDES=dir;dir" -DTOP=... -DWORK=...
#         -P check_layer.cmake
cmake_minimum_required(VERSION 3.20)

# What each layer may see: itself and the layers below it.
set(sees_heading heading)
set(sees_platform platform)
set(sees_country_data country_data heading platform)
set(sees_rotator rotator heading platform)
set(sees_chart chart country_data heading platform)
set(sees_run run chart rotator country_data heading platform)

set(include_options)
foreach(folder IN LISTS INCLUDES)
  list(APPEND include_options "-I${folder}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
set(wrong "")
foreach(folder heading platform country_data rotator chart run)
  file(GLOB headers RELATIVE "${TOP}" "${TOP}/${folder}/*.h")
  list(SORT headers)
  list(GET headers 0 header)
  set(probe "${WORK}/${LAYER}_includes_${folder}.cc")
  file(WRITE "${probe}" "#include \"${header}\"\n")
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${include_options} "${probe}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(folder IN_LIST sees_${LAYER})
    if(NOT status EQUAL 0)
      string(APPEND wrong "  ${LAYER} cannot include ${header}\n")
    endif()
  elseif(status EQUAL 0)
    string(APPEND wrong "  ${LAYER} can include ${header}\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "Layers out of order:\n${wrong}")
endif()
