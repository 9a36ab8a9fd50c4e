# The release archive: the stripped library and the operator's guide, and none of the stand-ins.

set(stage "${PROJECT_BINARY_DIR}/release")
set(archive "${PROJECT_BINARY_DIR}/QUIB-${PROJECT_VERSION}.zip")
set(guide "${PROJECT_SOURCE_DIR}/docs/operators-guide.md")

file(MAKE_DIRECTORY "${stage}")
add_custom_command(
  OUTPUT "${archive}"
  COMMAND ${CMAKE_STRIP} --strip-all -o QUIB.dll "$<TARGET_FILE:QUIB>"
  COMMAND ${CMAKE_COMMAND} -E copy "${guide}" .
  COMMAND ${CMAKE_COMMAND} -E tar cf "${archive}" --format=zip QUIB.dll operators-guide.md
  DEPENDS QUIB "${guide}"
  WORKING_DIRECTORY "${stage}")
add_custom_target(release_archive DEPENDS "${archive}")
