option(SAVER_WERROR "Treat compiler warnings as errors" OFF)

# Every target of ours compiles with the same warning set.
function(saver_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SAVER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
