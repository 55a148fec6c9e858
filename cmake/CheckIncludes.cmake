# Refuses a source of the portable core that includes anything but the C++ standard
# library and the folders its own folder may use. Run by the build before the folder's
# library is compiled:
#
#   cmake -DFOLDER=window -DMAY_USE="text;platform" -DFILES="a.cpp;b.h" -DSTAMP=file -P CheckIncludes.cmake
#
# Standard headers are named in angle brackets without a suffix or a path (<string>,
# <mutex>); a POSIX, Windows or Qt header always has one of them or a capital letter.
cmake_minimum_required(VERSION 3.25)
set(refused "")
foreach(file IN LISTS FILES)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([a-z_0-9]+)>")
      continue()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z_0-9]+)/[a-z_0-9]+\\.h\"")
      if(CMAKE_MATCH_1 STREQUAL FOLDER OR CMAKE_MATCH_1 IN_LIST MAY_USE)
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
  list(JOIN refused "\n  " shown)
  message(FATAL_ERROR "src/${FOLDER} is portable C++20: it may include the C++ standard "
          "library and the headers of ${folders} only. Refused:\n  ${shown}")
endif()
file(WRITE "${STAMP}" "")
