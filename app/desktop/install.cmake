# The installed copy: the program directory under lib/vek (the programs with
# templates/, help/, the demo profile and settings.ini, which an installed
# copy seeds the user's data folder from), the programs on the path, and the
# launcher, icon, file type and metadata where the desktop looks for them.
set(VEK_INSTALL_DIR lib/vek)
set(VEK_DESKTOP_ID org.vek_workbench.vek)
set(VEK_DESKTOP_SOURCE ${CMAKE_CURRENT_LIST_DIR})

set(VEK_INSTALLED_PROGRAMS vek vekxml vekcorpus)
# vekcorpus is defined after this folder; the rule waits for the end of the
# configuration (the values are written into the call now).
cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL install TARGETS ${VEK_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${VEK_INSTALL_DIR})")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/program/templates ${PROJECT_SOURCE_DIR}/program/help
                  ${PROJECT_SOURCE_DIR}/program/user
        DESTINATION ${VEK_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/program/settings.ini DESTINATION ${VEK_INSTALL_DIR})
# The marker that makes the copy keep the user's data in their data folder
# (app/user_data.h); the staged build tree has none.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/installed
     "An installed copy: profiles and settings live in the user's data folder.\n")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/installed DESTINATION ${VEK_INSTALL_DIR})

# bin/ holds relative links, so the programs find their directory through
# /proc/self/exe wherever the prefix is.
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/links)
foreach(tool ${VEK_INSTALLED_PROGRAMS})
  file(CREATE_LINK ../${VEK_INSTALL_DIR}/${tool} ${CMAKE_CURRENT_BINARY_DIR}/links/${tool} SYMBOLIC)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/links/${tool} DESTINATION bin)
endforeach()

install(FILES ${VEK_DESKTOP_SOURCE}/${VEK_DESKTOP_ID}.desktop DESTINATION share/applications)
install(FILES ${VEK_DESKTOP_SOURCE}/${VEK_DESKTOP_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${VEK_DESKTOP_SOURCE}/${VEK_DESKTOP_ID}.xml DESTINATION share/mime/packages)
install(FILES ${VEK_DESKTOP_SOURCE}/${VEK_DESKTOP_ID}.metainfo.xml DESTINATION share/metainfo)

# cpack -G DEB
set(CPACK_PACKAGE_NAME vek)
set(CPACK_PACKAGE_VENDOR "The VEK developers")
set(CPACK_PACKAGE_CONTACT "The VEK developers <vek@vek-workbench.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Workbench for philologists: text corpora, their structures and resources")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.vek-workbench.org/")
set(CPACK_GENERATOR DEB)
include(CPack)

# An install into a scratch prefix, checked as the desktop checks it.
if(VEK_TESTS)
  add_test(NAME desktop_install
           COMMAND bash ${VEK_DESKTOP_SOURCE}/install_test.sh ${PROJECT_BINARY_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/install-test)
  set_tests_properties(desktop_install PROPERTIES TIMEOUT 120 LABELS workbench)
endif()
