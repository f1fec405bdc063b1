# The Windows ZIP: the two programs, their manual pages as ASCII text and as HTML, the README and
# doc/, the licences and the examples, all in one folder named after the package.
install(TARGETS ormiva tavlin RUNTIME DESTINATION .)
# Renders the manual page of `page` by man_to_`format`.sh as `page`.`extension` of this build
# folder (`what` names the format in the build's output), and adds it to manual_texts.
function(render_manual_page page format extension what)
  set(source ${CMAKE_CURRENT_SOURCE_DIR}/${page}.1)
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/man_to_${format}.sh)
  set(rendered ${CMAKE_CURRENT_BINARY_DIR}/${page}.${extension})
  add_custom_command(
    OUTPUT ${rendered}
    COMMAND ${script} ${source} ${rendered}
    DEPENDS ${source} ${script}
    COMMENT "Rendering the manual page of ${page} as ${what}")
  set(manual_texts ${manual_texts} ${rendered} PARENT_SCOPE)
endfunction()
foreach(page ormiva tavlin)
  render_manual_page(${page} text txt text)
  render_manual_page(${page} html html HTML)
endforeach()
add_custom_target(manual_texts ALL DEPENDS ${manual_texts})
install(FILES ${manual_texts} ${PROJECT_SOURCE_DIR}/README.md ${licence_files} DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/ DESTINATION doc)

set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME win64)
set(zip_name ${package_name}-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_FILE_NAME ${zip_name})
include(CPack)

if(BUILD_TESTING)
  add_test(NAME packaging.zip
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_zip.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
                   ${PROJECT_SOURCE_DIR} ${zip_name})
  set_tests_properties(packaging.zip PROPERTIES TIMEOUT 300)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME packaging.demo_bat
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/test_demo_bat.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
                     ${PROJECT_SOURCE_DIR} ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
    set_tests_properties(packaging.demo_bat PROPERTIES TIMEOUT 300)
  endif()
endif()
