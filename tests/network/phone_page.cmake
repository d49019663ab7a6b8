# The phone page of a server game in headless Chromium against a mock host, on loopback only.
# Debian's python, for its selenium and websockets modules. The screenshots of the page at
# phone and tablet sizes land in phone-shots/ of this folder. Exit 77: no Chromium, skipped.
add_test(NAME phone_page
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/phone_page_test.py
          ${CMAKE_CURRENT_BINARY_DIR}/phone-shots)
set_tests_properties(phone_page PROPERTIES LABELS browser TIMEOUT 300 SKIP_RETURN_CODE 77
  ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1;PYTHONNOUSERSITE=1;no_proxy=127.0.0.1,localhost;NO_PROXY=127.0.0.1,localhost")
