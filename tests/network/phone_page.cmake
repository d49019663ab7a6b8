# The phone page of a server game in headless Chromium against a mock host, on loopback only.
# Debian's python, for its selenium and websockets modules. The screenshots of the page at
# phone and tablet sizes land in phone-shots/ of this folder. Exit 77: no Chromium, skipped.
add_test(NAME phone_page
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/phone_page_test.py
          ${CMAKE_CURRENT_BINARY_DIR}/phone-shots)
set_tests_properties(phone_page PROPERTIES LABELS browser TIMEOUT 300 SKIP_RETURN_CODE 77
  ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONNOUSERSITE=1;no_proxy=127.0.0.1,localhost;NO_PROXY=127.0.0.1,localhost")

# A whole server game of the real Brivlo under Xvfb with two phones as headless Chromium on
# loopback (tests/network/phone_game_e2e.sh); bare X and openbox. Its screenshots land in
# phone-game-shots/ (and phone-game-shots-wm/) of this folder.
foreach(wm "" openbox)
  set(suffix "")
  if(wm)
    set(suffix _wm)
  endif()
  add_test(NAME e2e_phone_game${suffix}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/phone_game_e2e.sh ${BRIVLO_GAME_DIR}
            ${CMAKE_CURRENT_BINARY_DIR}/phone-game-shots${suffix})
  set_tests_properties(e2e_phone_game${suffix} PROPERTIES LABELS "e2e;browser" TIMEOUT 300
    RUN_SERIAL TRUE SKIP_RETURN_CODE 77
    ENVIRONMENT "BRIVLO_E2E_WM=${wm};PYTHONDONTWRITEBYTECODE=1;PYTHONNOUSERSITE=1;no_proxy=127.0.0.1,localhost;NO_PROXY=127.0.0.1,localhost")
endforeach()
