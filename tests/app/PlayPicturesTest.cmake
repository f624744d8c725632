# The runner's pictures as it ships: `busgame play` with frames every half second at a small size writes
# one frame per half second of the drive and one screenshot of the screen's size; with a screenshot folder
# that cannot be written it reports why and plays on to the menu.
# Run as: cmake -DBUSGAME=<path> -DWORK=<scratch folder> -P PlayPicturesTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")

function(png_size path out)
  file(READ "${path}" header OFFSET 16 LIMIT 8 HEX)
  string(SUBSTRING "${header}" 0 8 w)
  string(SUBSTRING "${header}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()

function(expect_in text what)
  string(FIND "${text}" "${what}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${what}\" in the output:\n${text}")
  endif()
endfunction()

# Seven seconds of drive at 1/60 s a frame, a frame at the first and then every 0.5 s of game time.
execute_process(COMMAND "${BUSGAME}" play --seconds 7 --frames "${WORK}/frames" --every 0.5 --size 320x180
                        --data-dir "${WORK}/data" --seed 7
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play failed (${rc}):\n${out}\n${err}")
endif()
file(GLOB frames "${WORK}/frames/frame-*.png")
list(LENGTH frames frameCount)
# Frames follow game time: 7 s of frames less the 1.5 s the pause menu holds the game is 5.5 s,
# one frame per half second.
if(NOT frameCount EQUAL 11)
  message(FATAL_ERROR "expected 11 frames, found ${frameCount}:\n${out}")
endif()
expect_in("${out}" "busgame: wrote 11 frames to")
list(GET frames 0 first)
png_size("${first}" size)
if(NOT size STREQUAL "320x180")
  message(FATAL_ERROR "a frame is ${size}, not the screen's 320x180")
endif()
foreach(mode "driver seat (DriverView)" "orbit (MouseOrbit)" "cinematic (Cinematic_01)" "chase (SmoothFollow)")
  expect_in("${out}" "busgame: camera ${mode}")
endforeach()
file(GLOB shots "${WORK}/data/screenshots/Screenshot_*.png")
list(LENGTH shots shotCount)
if(NOT shotCount EQUAL 1)
  message(FATAL_ERROR "expected one screenshot, found ${shotCount}:\n${out}")
endif()
png_size("${shots}" size)
if(NOT size STREQUAL "320x180")
  message(FATAL_ERROR "the screenshot is ${size}, not the screen's 320x180")
endif()
expect_in("${out}" "busgame: screenshot ${shots} (320x180)")

# A plain file where the screenshot folder should be: the picture is not stored, the game goes on.
file(MAKE_DIRECTORY "${WORK}/blocked")
file(WRITE "${WORK}/blocked/screenshots" "not a folder")
execute_process(COMMAND "${BUSGAME}" play --seconds 7 --data-dir "${WORK}/blocked" --seed 7
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "play with a blocked screenshot folder failed (${rc}):\n${out}\n${err}")
endif()
expect_in("${out}" "busgame: screenshot not saved: cannot make the folder")
expect_in("${out}" "busgame: back in the menu scene")
string(FIND "${out}" "wrote" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "a plain run writes no frames:\n${out}")
endif()
