# Stages the program directory: cmake -DSOURCE=<program/> -DTARGET=<bin/> -P stage.cmake
# templates/ and help/ belong to the program and are replaced; a profile in
# user/ and the global settings.ini belong to the scholar once they exist.
foreach(dir templates help)
  file(COPY ${SOURCE}/${dir} DESTINATION ${TARGET})
endforeach()

file(MAKE_DIRECTORY ${TARGET}/user)
file(GLOB profiles LIST_DIRECTORIES true ${SOURCE}/user/*)
foreach(profile ${profiles})
  get_filename_component(name ${profile} NAME)
  if(IS_DIRECTORY ${profile} AND NOT EXISTS ${TARGET}/user/${name})
    file(COPY ${profile} DESTINATION ${TARGET}/user)
  endif()
endforeach()

if(NOT EXISTS ${TARGET}/settings.ini)
  file(COPY ${SOURCE}/settings.ini DESTINATION ${TARGET})
endif()
