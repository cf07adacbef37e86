# Unity builds (CMAKE_UNITY_BUILD, on in the presets CI uses): each target's
# files are compiled in batches, so the heavy headers (JSON, glm, GoogleTest,
# Bullet) are read and their templates instantiated once per batch rather
# than once per file. That is what keeps a cold build (no compiler cache, two
# cores) inside CI's time. A file whose file-local helpers share a name with
# another file's is built on its own; a new clash shows up as a
# "redefinition" error in the ci preset only.
function(ragnap_build_alone target)
  list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

if(CMAKE_UNITY_BUILD)
  ragnap_build_alone(ragnap_engine engine/content/JsonReader.cpp engine/render/Material.cpp)
  ragnap_build_alone(ragnap_game game/services/Haptics.cpp)
  if(TARGET tests_game_input)
    ragnap_build_alone(tests_game_input tests/game/input/TutorialTests.cpp)
  endif()
  if(TARGET tests_game_ui)
    # Its Overlap, Show and HudLayout name the HUD checks' own helpers.
    ragnap_build_alone(tests_game_ui tests/game/ui/SafeFrameTests.cpp)
  endif()
endif()
