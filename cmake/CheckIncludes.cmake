# Refuses a source that includes what its folder may not. Run by the build before the
# folder's library is compiled:
#
#   cmake -DFOLDER=ui/qt -DMAY_USE="app;window;text;platform" -DSYSTEM=ON
#         -DFILES="a.cpp;b.h" -DSTAMP=file -P CheckIncludes.cmake
#
# A header of ours is named in quotes by its folder below src/ ("window/main_window.h",
# "platform/win32/text_win32.h"); the folder may include its own and those of MAY_USE.
# Without SYSTEM the folder is portable C++20: angle brackets may name only the standard
# library, whose headers have no suffix, no path and no capital letter (<string>,
# <mutex>); a POSIX, Windows or Qt header always has one of them. With SYSTEM (a file
# system back-end, a window) angle brackets may name its system's and toolkit's headers.
cmake_minimum_required(VERSION 3.25)
set(refused "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([a-z_0-9]+)>")
      continue()
    elseif(SYSTEM AND line MATCHES "#[ \t]*include[ \t]*<")
      continue()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"(([a-z_0-9]+/)+)[a-z_0-9]+\\.h\"")
      string(REGEX REPLACE "/$" "" room "${CMAKE_MATCH_1}")
      if(room STREQUAL FOLDER OR room IN_LIST MAY_USE)
        continue()
      endif()
    endif()
    string(STRIP "${line}" line)
    list(APPEND refused "${file}: ${line}")
  endforeach()
endforeach()
if(refused)
  set(folders ${FOLDER} ${MAY_USE})
  list(TRANSFORM folders APPEND "/")
  list(JOIN folders ", " folders)
  if(SYSTEM)
    set(what "src/${FOLDER} may include its system's headers and the headers of ${folders} only")
  else()
    set(what "src/${FOLDER} is portable C++20: it may include the C++ standard library and the headers of ${folders} only")
  endif()
  list(JOIN refused "\n  " shown)
  message(FATAL_ERROR "${what}. Refused:\n  ${shown}")
endif()
file(WRITE "${STAMP}" "")
