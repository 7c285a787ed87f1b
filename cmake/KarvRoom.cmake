# karv_room(NAME name NAMESPACE ns [LIBRARY target] [ASSETS folder] [OBJECT_PATHS pattern...] [DEPENDS target...])
#
# Declares the room of the calling folder; a room needs nothing else outside its folder.
#   NAME          the room's name in the build: lower case, digits and "_" ("paint"); the folder's name
#                 for a room under rooms/. Its game is NAME_escape, its library NAME_room unless
#                 LIBRARY names another.
#   NAMESPACE     the C++ namespace of the room's code and of its generated tables ("Paint").
#   ASSETS        the room's asset folder, below the room's folder (default "assets"): laid over the
#                 framework's assets/ in the game's assembled folder, a file of the room replacing the
#                 framework's file of the same path.
#   OBJECT_PATHS  scene files of the room's faces and close-ups, as patterns below ASSETS
#                 ("paint/faces/*.xml"): each becomes a table NM<Root> of its object paths.
#   DEPENDS       libraries the room's code uses beyond the framework.
#
# It makes:
#   - the library: every .cpp file of the room's folder, with the generated headers
#     <folder>/content/ObjectPaths.h (tools/objectpaths), MessageKey.h and Sounds.h (tools/roomnames),
#     from the room's scenes, its texts/messages.xml and the sound files;
#   - NAME_assets: the assembled asset folder;
#   - NAME_escape: the game, app/'s main with the room's library; the room's identity (see
#     karv/settings/RoomIdentity.h) names what the player sees of it;
#   - with tests, the ctest content_check_NAME: the game's --check-content on its assembled folder;
#     and the ctest explore_NAME: the game's --explore (every reachable state can still escape), run
#     for the rooms listed in KARV_EXPLORE_ROOMS and disabled for the others.
# The room named by KARV_ROOM is the build's game: its executable goes to app/ and its assets to
# assets/ in the build folder. Any other room keeps both in its own build folder, side by side, so
# that each executable finds its own assets beside it.
function(karv_room)
  cmake_parse_arguments(ROOM "" "NAME;NAMESPACE;LIBRARY;ASSETS" "OBJECT_PATHS;DEPENDS" ${ARGN})
  set(where "${CMAKE_CURRENT_LIST_FILE}: karv_room")
  if(ROOM_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${where}: unknown arguments ${ROOM_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT ROOM_NAME MATCHES "^[a-z][a-z0-9_]*$")
    message(FATAL_ERROR "${where}: NAME must be lower-case letters, digits and _, starting with a letter, not \"${ROOM_NAME}\"")
  endif()
  if(NOT ROOM_NAMESPACE MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "${where}(NAME ${ROOM_NAME}): NAMESPACE must be a C++ name, not \"${ROOM_NAMESPACE}\"")
  endif()
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(parent STREQUAL "${CMAKE_SOURCE_DIR}/rooms" AND NOT folder STREQUAL ROOM_NAME)
    message(FATAL_ERROR "${where}: the room of rooms/${folder} must be named ${folder}, not ${ROOM_NAME}")
  endif()
  if(TARGET ${ROOM_NAME}_escape)
    message(FATAL_ERROR "${where}: a room named ${ROOM_NAME} is declared already; each room needs a name of its own")
  endif()
  if(NOT ROOM_LIBRARY)
    set(ROOM_LIBRARY ${ROOM_NAME}_room)
  endif()
  if(NOT ROOM_ASSETS)
    set(ROOM_ASSETS assets)
  endif()
  set(room_dir ${CMAKE_CURRENT_SOURCE_DIR})
  set(room_assets ${room_dir}/${ROOM_ASSETS})
  if(NOT IS_DIRECTORY ${room_assets})
    message(FATAL_ERROR "${where}(NAME ${ROOM_NAME}): no asset folder ${room_assets}")
  endif()
  set(framework_assets ${CMAKE_SOURCE_DIR}/assets)
  set(exe ${ROOM_NAME}_escape)
  if(ROOM_NAME STREQUAL KARV_ROOM)
    set(exe_dir ${CMAKE_BINARY_DIR}/app)
    set(assets_dir ${CMAKE_BINARY_DIR}/assets)
  else()
    set(exe_dir ${CMAKE_CURRENT_BINARY_DIR})
    set(assets_dir ${CMAKE_CURRENT_BINARY_DIR}/assets)
  endif()

  set_property(GLOBAL APPEND PROPERTY KARV_ROOMS ${ROOM_NAME})
  module_library(${ROOM_LIBRARY} ${room_dir} karv ${ROOM_DEPENDS})
  set_property(GLOBAL APPEND PROPERTY KARV_ROOM_LIBRARIES ${ROOM_LIBRARY})

  # The assembled asset folder: the framework's assets with the room's over them.
  # A walkthrough.txt beside the room's CMakeLists.txt goes with them: --warp plays it.
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${framework_assets}/* ${room_assets}/*)
  set(walkthrough_copy "")
  if(EXISTS ${room_dir}/walkthrough.txt)
    list(APPEND asset_files ${room_dir}/walkthrough.txt)
    set(walkthrough_copy COMMAND ${CMAKE_COMMAND} -E copy ${room_dir}/walkthrough.txt ${assets_dir}/walkthrough.txt)
  endif()
  add_custom_command(
    OUTPUT ${assets_dir}.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${assets_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${framework_assets} ${assets_dir}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${room_assets} ${assets_dir}
    ${walkthrough_copy}
    COMMAND ${CMAKE_COMMAND} -E touch ${assets_dir}.stamp
    DEPENDS ${asset_files}
    COMMENT "Assembling the ${ROOM_NAME} room's assets")
  add_custom_target(${ROOM_NAME}_assets ALL DEPENDS ${assets_dir}.stamp)

  # The generated tables, in the build's generated folder at the room's own path, so that the room
  # includes them as "<its folder>/content/ObjectPaths.h".
  file(RELATIVE_PATH room_path ${CMAKE_SOURCE_DIR} ${room_dir})
  set(generated ${CMAKE_BINARY_DIR}/generated/${room_path}/content)
  target_include_directories(${ROOM_LIBRARY} PUBLIC ${CMAKE_BINARY_DIR}/generated)

  # The object-path tables: the contract between the room's code and its scenes.
  set(path_scenes "")
  foreach(pattern ${ROOM_OBJECT_PATHS})
    file(GLOB found CONFIGURE_DEPENDS ${room_assets}/${pattern})
    if(NOT found)
      message(FATAL_ERROR "${where}(NAME ${ROOM_NAME}): OBJECT_PATHS ${pattern} matches no file of ${room_assets}")
    endif()
    list(APPEND path_scenes ${found})
  endforeach()
  file(GLOB_RECURSE templates CONFIGURE_DEPENDS ${framework_assets}/templates/*.xml ${room_assets}/*.xml)
  add_custom_command(
    OUTPUT ${generated}/ObjectPaths.h
    COMMAND objectpaths --out ${generated}/ObjectPaths.h --namespace ${ROOM_NAMESPACE} --assets ${framework_assets}
            --assets ${room_assets} ${path_scenes}
    DEPENDS objectpaths ${templates}
    COMMENT "Writing the ${ROOM_NAME} room's object-path tables")

  # The message-key and sound-name constants: a key or a sound the code names and the assets lack
  # does not compile, and assets that contradict each other stop the build. Each file is the room's
  # when it has one, else the framework's, as in the assembled folder.
  set(messages ${framework_assets}/texts/messages.xml)
  if(EXISTS ${room_assets}/texts/messages.xml)
    set(messages ${room_assets}/texts/messages.xml)
  endif()
  set(clips ${framework_assets}/templates/ManagerMaster.xml)
  if(EXISTS ${room_assets}/templates/ManagerMaster.xml)
    set(clips ${room_assets}/templates/ManagerMaster.xml)
  endif()
  set(sound_folders --sounds ${framework_assets}/sounds)
  file(GLOB sound_files CONFIGURE_DEPENDS ${framework_assets}/sounds/*)
  if(IS_DIRECTORY ${room_assets}/sounds)
    list(APPEND sound_folders --sounds ${room_assets}/sounds)
    file(GLOB room_sound_files CONFIGURE_DEPENDS ${room_assets}/sounds/*)
    list(APPEND sound_files ${room_sound_files})
  endif()
  add_custom_command(
    OUTPUT ${generated}/MessageKey.h ${generated}/Sounds.h
    COMMAND roomnames --namespace ${ROOM_NAMESPACE} --messages ${messages} --message-keys ${generated}/MessageKey.h
            ${sound_folders} --clips ${clips} --sound-names ${generated}/Sounds.h
    DEPENDS roomnames ${messages} ${clips} ${sound_files}
    COMMENT "Writing the ${ROOM_NAME} room's message keys and sound names")
  target_sources(${ROOM_LIBRARY} PRIVATE ${generated}/ObjectPaths.h ${generated}/MessageKey.h ${generated}/Sounds.h)

  # The game: app/'s main on the room's library. Its name also names the saved game's folder (unless
  # the room's identity names another) and the environment variable that may name the asset folder.
  get_property(app_sources GLOBAL PROPERTY KARV_APP_SOURCES)
  get_property(app_libraries GLOBAL PROPERTY KARV_APP_LIBRARIES)
  add_executable(${exe} ${app_sources})
  target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${exe} PRIVATE KARV_GAME_EXECUTABLE="${exe}")
  target_link_libraries(${exe} PRIVATE ${ROOM_LIBRARY} ${app_libraries})
  # KARV_ASSETS_DIR: where the room's tests and benchmarks find the assembled folder.
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${exe_dir} KARV_ASSETS_DIR ${assets_dir})
  module_executable(${exe})
  add_dependencies(${exe} ${ROOM_NAME}_assets)
  if(EMSCRIPTEN)
    karv_web_game(${exe} ${assets_dir})  # browser/cmake/WebBuild.cmake: the page's files
  endif()

  if(KARV_BUILD_TESTS)
    # The content check, as a game maker runs it: nothing may be reported.
    add_test(NAME content_check_${ROOM_NAME} COMMAND ${exe} --check-content --assets ${assets_dir})
    set_tests_properties(content_check_${ROOM_NAME} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
    # The explorer, on every core: a room that can be left from every state it reaches.
    add_test(NAME explore_${ROOM_NAME} COMMAND ${exe} --explore --assets ${assets_dir})
    set(unexplored TRUE)
    if(ROOM_NAME IN_LIST KARV_EXPLORE_ROOMS)
      set(unexplored FALSE)
    endif()
    set_tests_properties(explore_${ROOM_NAME} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" DISABLED ${unexplored}
                                                         TIMEOUT 600)
  endif()
endfunction()

# karv_use_room_assets(TARGET ROOM): TARGET (a test or a benchmark) reads the assembled asset folder
# of the room named ROOM, which is then built first; its path is compiled in as GAME_ASSETS_DIR.
function(karv_use_room_assets target room)
  get_target_property(assets_dir ${room}_escape KARV_ASSETS_DIR)
  add_dependencies(${target} ${room}_assets)
  target_compile_definitions(${target} PRIVATE GAME_ASSETS_DIR="${assets_dir}")
endfunction()
