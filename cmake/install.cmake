# Installation and packages. The layout keeps bin/ and share/combyx/ side by side under one prefix:
# the game finds its content as ../share/combyx from its own binary, wherever the prefix is.
include(GNUInstallDirs)
if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  message(FATAL_ERROR "The game looks for ../share/combyx beside its binary: keep CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR relative")
endif()

set(COMBYX_INSTALL_RESOURCES ${CMAKE_INSTALL_DATADIR}/combyx/Brevin/Tarvo/Resources)
install(TARGETS combyx RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/Brevin/ DESTINATION ${CMAKE_INSTALL_DATADIR}/combyx/Brevin
        COMPONENT game)
# The build's sounds and font subsets go into the resource root itself.
install(DIRECTORY ${PROJECT_BINARY_DIR}/generated/Resources/ DESTINATION ${COMBYX_INSTALL_RESOURCES}
        COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/combyx.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/package/combyx.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

set(CPACK_PACKAGE_NAME combyx)
set(CPACK_PACKAGE_VENDOR "Kestu")
set(CPACK_PACKAGE_CONTACT "Kestu <games@kestu.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Hexagon block puzzle: cover the board with the tray's pieces")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY combyx)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME combyx-${PROJECT_VERSION}-${CMAKE_SYSTEM_PROCESSOR})
find_program(COMBYX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(COMBYX_DPKG_SHLIBDEPS)
  list(APPEND CPACK_GENERATOR DEB)
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_COMPONENTS_ALL game)
include(CPack)
