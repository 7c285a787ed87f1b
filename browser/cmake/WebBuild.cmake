# The browser build (configured by ./web with emcmake): the libraries the desktop takes from the
# system come from build-web/deps (filled by browser/build.sh), the build-time tools from a desktop build, and the
# game becomes the page's paint_escape.js, .wasm and .data (the assembled asset folder).
set(KARV_WEB_DEPS "" CACHE PATH "The folder ./web fills with the browser build's libraries")
set(KARV_HOST_TOOLS "" CACHE PATH "A desktop build folder whose tools/ write the generated tables")
if(NOT IS_DIRECTORY "${KARV_WEB_DEPS}/pugixml/src" OR NOT IS_DIRECTORY "${KARV_HOST_TOOLS}/tools")
  message(FATAL_ERROR "The browser build is made by ./web (KARV_WEB_DEPS and KARV_HOST_TOOLS are not set up)")
endif()

# Not in the browser: SDL (the page is the window) and the desktop window.
set(KARV_DESKTOP_MODULES engine/sdl engine/window)

add_compile_options(-fexceptions)
# clang warns of what g++ does not; the desktop build holds the line on warnings.
add_compile_options(-Wno-overloaded-virtual -Wno-unused-private-field)
# What the toolchain's libc++ lacks of C++20 (browser/compat).
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/browser/compat)
add_link_options(-fexceptions)

add_library(pugixml STATIC ${KARV_WEB_DEPS}/pugixml/src/pugixml.cpp)
target_include_directories(pugixml SYSTEM PUBLIC ${KARV_WEB_DEPS}/pugixml/src)
target_compile_options(pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS pugixml)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${KARV_WEB_DEPS}/include)
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

foreach(tool objectpaths roomnames)
  add_executable(${tool} IMPORTED)
  set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${KARV_HOST_TOOLS}/tools/${tool}/${tool})
endforeach()

# karv_web_game(TARGET ASSETS_DIR): the game's page files, with the asset folder preloaded into the
# page's file system at /assets and the sprite-bounds table beside the pictures.
function(karv_web_game target assets_dir)
  set(js ${CMAKE_SOURCE_DIR}/browser/js/library.js)
  # The desktop's measure of every sprite (browser/tools/SpriteBounds.cpp), preloaded beside the assets.
  set(bounds ${CMAKE_BINARY_DIR}/sprite-bounds.tsv)
  add_custom_command(OUTPUT ${bounds}
    COMMAND ${KARV_HOST_TOOLS}/browser/spritebounds ${assets_dir} ${bounds}
    DEPENDS ${assets_dir}.stamp ${KARV_HOST_TOOLS}/browser/spritebounds
    COMMENT "Measuring the sprites for the page")
  add_custom_target(${target}_sprite_bounds DEPENDS ${bounds})
  add_dependencies(${target} ${target}_sprite_bounds)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS "${js};${CMAKE_SOURCE_DIR}/browser/js/pre.js;${bounds};${assets_dir}.stamp")
  target_link_options(${target} PRIVATE
    "SHELL:--js-library ${js}" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/browser/js/pre.js"
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_web_pointer,_web_back,_web_request_draw,_web_resize,_web_http_done,_web_query,_web_render_now,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,FS,UTF8ToString,allocateUTF8
    "SHELL:--preload-file ${assets_dir}@/assets" "SHELL:--preload-file ${bounds}@/sprite-bounds.tsv")
endfunction()
