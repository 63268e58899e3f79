# SPDX-License-Identifier: MIT
# What `cmake --install` lays out: the programs, the desktop entry and its icon, and under
# share/doc/arbdemo the README, licence, changes and example tables. Included last, so it sees
# every program the tree defines.
include(GNUInstallDirs)
set(ARB_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/arbdemo")

if(TARGET arbdemo) # not built with -DARB_APP=OFF
  install(TARGETS arbdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES packaging/arbdemo.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES packaging/arbdemo.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  install(FILES packaging/arbdemo.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps)
endif()
if(TARGET arbplay)
  install(TARGETS arbplay RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET arbgen)
  install(TARGETS arbgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES README.md LICENSE CHANGELOG.md DESTINATION ${ARB_DOC_DIR})
if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/docs")
  install(DIRECTORY docs/ DESTINATION ${ARB_DOC_DIR}/docs)
endif()
if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/examples")
  install(DIRECTORY examples/ DESTINATION ${ARB_DOC_DIR}/examples)
endif()
