option(SAVER_WERROR "Treat compiler warnings as errors" OFF)

# Every target of ours compiles with the same warning set.
function(saver_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SAVER_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Address and undefined-behaviour sanitizers for a whole build tree (the sanitizer test build).
option(SAVER_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(SAVER_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
