# Installs the build into PREFIX and checks that the desktop finds Orvane there: the program on
# bin/ (and its PDF reader under libexec/orvane/, where the program looks for it), the desktop
# entry under share/applications naming that program and the icon, and the icon in the hicolor
# theme at every size. Run by ctest: cmake -DBUILD_DIR=… -DPREFIX=… -P InstallLayout.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()

set(entry "${PREFIX}/share/applications/edu.halvern.Orvane.desktop")
set(expected "${PREFIX}/bin/orvane" "${PREFIX}/libexec/orvane/orvane-pdf-reader" "${entry}" "${PREFIX}/share/icons/hicolor/scalable/apps/edu.halvern.Orvane.svg")
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/edu.halvern.Orvane.png")
endforeach()
foreach(path IN LISTS expected)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(STRINGS "${entry}" exec REGEX "^Exec=")
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=orvane" OR NOT icon STREQUAL "Icon=edu.halvern.Orvane")
  message(FATAL_ERROR "the entry names another program or icon: ${exec} ${icon}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
