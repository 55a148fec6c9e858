# The Windows installer: packaging/windows/foldersweep.wxs, made into an MSI by wixl
# (Debian's msitools) beside the zip, as build/windows/foldersweep-VERSION-win32.msi. Its
# version is the project's, as the exe's version resource and the Debian package's are.
#
# Windows Installer takes three fields; a product code belongs to one version, so it is made
# from the version: the same version built again is the same product, and a newer one
# replaces it (MajorUpgrade in the source).

find_program(WIXL wixl)
if(NOT WIXL)
  message(STATUS "wixl not found (scripts/setup.sh installs it): the Windows installer is not built")
  return()
endif()

set(FOLDERSWEEP_UPGRADE_CODE 8f3c2b1e-5d47-4a0b-9c6e-1f2a3b4c5d6e)

# The programs of FOLDERSWEEP_WINDOWS_PROGRAMS as the source's File elements, each under
# its own file name. wixl takes a file only by a path relative to the folder it runs in.
set(programs_wxi "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Include>\n")
foreach(program IN LISTS FOLDERSWEEP_WINDOWS_PROGRAMS)
  string(APPEND programs_wxi
         "  <File Id=\"${program}\" Name=\"$<TARGET_FILE_NAME:${program}>\" Source=\"$<PATH:RELATIVE_PATH,$<TARGET_FILE:${program}>,${CMAKE_BINARY_DIR}/installer>\"/>\n")
endforeach()
string(APPEND programs_wxi "</Include>\n")
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/installer/programs.wxi" CONTENT "${programs_wxi}")

# Makes target, an MSI of the given version at output from the same source and programs.
function(foldersweep_msi target version output)
  string(UUID product_code NAMESPACE "${FOLDERSWEEP_UPGRADE_CODE}" NAME "foldersweep-${version}" TYPE SHA1)
  set(programs)
  foreach(program IN LISTS FOLDERSWEEP_WINDOWS_PROGRAMS)
    list(APPEND programs "$<TARGET_FILE:${program}>")
  endforeach()
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${PROJECT_SOURCE_DIR}/assets/foldersweep.ico"
            "${CMAKE_BINARY_DIR}/installer/foldersweep.ico"
    COMMAND "${WIXL}" --arch x86 -I "${CMAKE_BINARY_DIR}/installer"
            -D "Version=${version}" -D "ProductCode=${product_code}" -D "UpgradeCode=${FOLDERSWEEP_UPGRADE_CODE}"
            -D "Publisher=${CPACK_PACKAGE_VENDOR}" -D "Address=${FOLDERSWEEP_ADDRESS_1}"
            -D "Icon=foldersweep.ico"
            -o "${output}" "${PROJECT_SOURCE_DIR}/packaging/windows/foldersweep.wxs"
    DEPENDS "${PROJECT_SOURCE_DIR}/packaging/windows/foldersweep.wxs" "${PROJECT_SOURCE_DIR}/assets/foldersweep.ico"
            "${CMAKE_BINARY_DIR}/installer/programs.wxi" ${programs} ${FOLDERSWEEP_WINDOWS_PROGRAMS}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/installer"
    COMMENT "Making the Windows installer ${output}"
    VERBATIM)
  add_custom_target(${target} ${ARGN} DEPENDS "${output}")
endfunction()

set(FOLDERSWEEP_VERSION_MSI "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0")
if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
  set(FOLDERSWEEP_VERSION_MSI "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
endif()
foldersweep_msi(foldersweep_msi "${FOLDERSWEEP_VERSION_MSI}"
                "${CMAKE_BINARY_DIR}/foldersweep-${PROJECT_VERSION}-win32.msi" ALL)

# For the test of an upgrade (scripts/test-windows.sh): the same programs as the next
# minor version, which must replace the one above when installed over it.
math(EXPR next_minor "${PROJECT_VERSION_MINOR} + 1")
set(FOLDERSWEEP_VERSION_MSI_NEXT "${PROJECT_VERSION_MAJOR}.${next_minor}.0")
foldersweep_msi(foldersweep_msi_next "${FOLDERSWEEP_VERSION_MSI_NEXT}"
                "${CMAKE_BINARY_DIR}/installer/foldersweep-${FOLDERSWEEP_VERSION_MSI_NEXT}-upgrade-test.msi")
