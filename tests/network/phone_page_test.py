#!/usr/bin/python3
"""The phone page in headless Chromium against the mock host, on loopback only.

Usage: phone_page_test.py [SHOT_DIR]; the screenshots of the page at phone and tablet sizes are
written to SHOT_DIR (default: a fresh temporary folder, printed). Skips (exit 77) when Chromium
or its driver is not installed.
"""

import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from phone_browser import FIT_REPORT, PageElements, have_chromium, resize, start_chromium  # noqa: E402

if not have_chromium():
    print("SKIP: the phone page test needs Debian's chromium and chromium-driver (scripts/setup.sh test)")
    sys.exit(77)

from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

from mock_phone_host import VERSION_WHY, MockPhoneHost  # noqa: E402

LOST_TEXT = "Нет связи с игрой — переподключаюсь…"
XSS_NAME = "<img src=x onerror=alert(1)>"
WAIT = 15  # seconds, for anything the page or the host should do
SHOT_DIR = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="phone-shots-")


def wait_for(condition, what, timeout=WAIT):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def result_text(right, earned, score, number, name):
    """The «Ответ» box's text, as the host sends it."""
    head = "Вы ответили правильно!\r\nВы получили баллов: %s\r\n\r\n" % earned if right else "Вы ответили неправильно!\r\n"
    return head + "Ваши баллы: %d\r\n\r\n\r\n\r\nТеперь на вопрос #%d отвечает %s" % (score, number, name)


class PhonePageTest(PageElements, unittest.TestCase):
    names = ["Аня", "Борис", "Вика"]

    def setUp(self):
        self.host = MockPhoneHost(self.names, code="4321").start()
        self.addCleanup(self.host.stop)
        self.profile = tempfile.mkdtemp(prefix="phone-chromium-")
        self.addCleanup(shutil.rmtree, self.profile, True)
        self.driver = start_chromium(self.profile, WAIT)
        self.addCleanup(self.driver.quit)

    def tearDown(self):
        # Any script error or blocked resource (the host's content policy) is a fault of the page.
        errors = [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"
                  and "/ws" not in e["message"]]  # a refused reconnection is expected when the host is gone
        self.assertEqual(errors, [])

    # ---- helpers
    def wait_page(self, condition, what):
        WebDriverWait(self.driver, WAIT, poll_frequency=0.05).until(lambda d: condition(), what)

    def wait_text(self, element_id, text):
        self.wait_page(lambda: self.text(element_id) == text, "%s to read %r" % (element_id, text))

    def open_and_take(self, seat=1):
        self.driver.get(self.host.url("?code=4321"))
        self.wait_page(lambda: self.visible("seat-%d" % seat), "the seat list")
        self.el("seat-%d" % seat).click()
        self.wait_page(lambda: self.visible("game"), "the game view")
        wait_for(lambda: self.host.token_of(seat), "the seat taken at the host")

    def answers_enabled(self):
        return [self.el("answer-%d" % i).is_enabled() for i in range(1, 5)]

    # ---- the tests
    def test_code_entry_and_taking_a_seat(self):
        # Typed by hand: a wrong code is refused with the host's text, the right one lists the seats.
        self.driver.get(self.host.url())
        self.wait_page(lambda: self.visible("code"), "the code field")
        self.el("code").send_keys("1111")
        self.el("join").click()
        self.wait_text("notice", "Неверный код комнаты")
        self.assertTrue(self.visible("connect"))
        self.el("code").clear()
        self.el("code").send_keys("4321")
        self.el("join").click()
        self.wait_page(lambda: self.visible("seats"), "the seat list")
        hellos = self.host.messages("hello")
        self.assertEqual([(h["v"], h["code"], "token" in h) for h in hellos], [(1, "1111", False), (1, "4321", False)])

        # From the QR code's address: the code goes out by itself; a seat another phone holds
        # cannot be chosen.
        self.host.occupy(2)
        self.driver.get(self.host.url("?code=4321"))
        self.wait_page(lambda: self.visible("seat-1") and not self.el("seat-2").is_enabled(), "seat 2 taken")
        self.assertEqual(self.host.messages("hello")[-1]["code"], "4321")
        self.assertEqual(self.el("code").get_attribute("value"), "4321")
        self.assertTrue(self.el("seat-3").is_enabled())
        self.el("seat-1").click()
        self.wait_page(lambda: self.visible("game"), "the game view")
        self.assertEqual(self.host.messages("take"), [{"t": "take", "seat": 1}])
        self.assertEqual(self.text("me-name"), "Аня")
        self.assertEqual(self.text("turn"), "Ждём первый вопрос…")
        # The page keeps itself alive.
        wait_for(lambda: len(self.host.messages("ping")) >= 2, "two pings", timeout=8)

    def test_answers_on_own_turn_once(self):
        self.open_and_take(1)
        answers = ["Лион", "Париж", "Марсель", "Ницца"]

        # Another seat's turn: the question is readable, nothing can be pressed.
        self.host.publish_question(2, 1, "100", "Столица Франции?", answers)
        self.wait_text("question", "Столица Франции?")
        self.assertEqual(self.text("turn"), "Отвечает: Борис")
        self.assertEqual([self.text("answer-%d" % i) for i in range(1, 5)], answers)
        self.assertEqual(self.answers_enabled(), [False] * 4)
        self.assertFalse(self.el("remove").is_enabled())
        self.driver.execute_script("for (let i = 1; i <= 4; i++) document.getElementById('answer-' + i).click();"
                                   "document.getElementById('remove').click();")
        self.host.publish_result(2, False, "0", 0, result_text(False, 0, 0, 1, "Вика"), 1, "Вика")
        self.wait_text("result", result_text(False, 0, 0, 1, "Вика"))

        # Its own turn: number, price, countdown, a removal, then one tap is one answer.
        turn = self.host.publish_question(1, 2, "200", "Сколько дней в високосном году?", ["365", "364", "366", "360"], "1")
        self.wait_page(lambda: all(self.answers_enabled()), "the answers enabled")
        self.assertEqual((self.text("qnum"), self.text("price")), ("Вопрос 2 из 15", "Цена вопроса: 200"))
        self.assertEqual(self.text("turn"), "Ваш ход! Выберите ответ.")
        self.host.publish_tick(37)
        self.wait_text("timer", "37")
        self.assertEqual(self.text("left"), "1")
        self.el("remove").click()
        wait_for(lambda: self.host.messages("remove"), "the removal asked for")
        self.assertEqual(self.host.messages("remove"), [{"t": "remove", "turn": turn}])
        self.host.publish_removal(4, "0")
        self.wait_text("left", "0")
        self.assertEqual(self.text("answer-4"), "")
        self.assertFalse(self.el("remove").is_enabled())
        self.assertEqual(self.answers_enabled(), [True, True, True, False])
        # Taps as fast as a script can give them: the first one counts, the rest do nothing.
        self.driver.execute_script("const a = (n) => document.getElementById('answer-' + n);"
                                   "a(3).click(); a(3).click(); a(1).click(); a(2).click();")
        wait_for(lambda: self.host.messages("answer"), "the answer")
        time.sleep(0.5)  # room for any further answer to arrive
        self.assertEqual(self.host.messages("answer"), [{"t": "answer", "turn": turn, "n": 3}])
        self.assertEqual(self.answers_enabled(), [False] * 4)
        self.assertEqual(self.text("turn"), "Ваш ответ отправлен")
        text = result_text(True, "200", 200, 3, "Борис")
        self.host.publish_result(1, True, "200", 200, text, 3, "Борис")
        self.wait_text("result", text)
        self.wait_text("me-score", "200")
        self.assertIn("right", self.el("result-box").get_attribute("class"))
        self.assertEqual(self.host.messages("refused"), [])

        # The winner, and nothing more to press.
        self.host.publish_end("win", "Игра окончена\nПобедил игрок 'Аня' c результатом 200", "Аня", 200)
        self.wait_text("end-text", "Игра окончена\nПобедил игрок 'Аня' c результатом 200")
        self.assertEqual(self.answers_enabled(), [False] * 4)

    def test_host_ending_the_game(self):
        self.open_and_take(1)
        self.host.publish_question(1, 1, "100", "Вопрос", ["а", "б", "в", "г"])
        self.wait_page(lambda: all(self.answers_enabled()), "the answers enabled")
        self.host.publish_end("host", "Ведущий завершил игру")
        self.wait_text("end-text", "Ведущий завершил игру")
        self.assertEqual(self.answers_enabled(), [False] * 4)
        self.assertFalse(self.visible("status"))

    def test_reconnect_and_reload_keep_the_seat(self):
        self.open_and_take(1)
        token = self.host.token_of(1)
        self.host.publish_question(1, 1, "100", "Вопрос до обрыва", ["а", "б", "в", "г"])
        self.wait_text("question", "Вопрос до обрыва")

        # The host goes away: the page says so and keeps trying; the host returns: the seat is back.
        self.host.stop()
        self.wait_page(lambda: self.visible("status") and self.text("status") == LOST_TEXT, "the reconnect text")
        self.assertEqual(self.answers_enabled(), [False] * 4)
        self.resize(360, 740, True)
        self.shoot("phone-portrait-lost")
        before = len(self.host.messages("hello"))
        time.sleep(2)
        self.host.start()
        self.wait_page(lambda: not self.visible("status"), "the reconnection")
        rejoin = self.host.messages("hello")[before:]
        self.assertEqual([h.get("token") for h in rejoin], [token])
        self.assertEqual(self.host.seats[0]["phone"], "joined")
        self.assertEqual(self.text("me-name"), "Аня")
        self.wait_page(lambda: all(self.answers_enabled()), "the open turn answerable again")

        # A reload: the stored token takes the seat again, with no seat list in between.
        self.driver.refresh()
        self.wait_page(lambda: self.visible("game") and self.text("question") == "Вопрос до обрыва", "the snapshot")
        self.assertEqual(self.host.messages("hello")[-1].get("token"), token)
        self.assertEqual(self.host.messages("take"), [{"t": "take", "seat": 1}])
        self.assertEqual(self.text("me-name"), "Аня")
        self.wait_page(lambda: all(self.answers_enabled()), "the answers after the reload")

        # Judged while the page was closed: the result comes with the snapshot.
        text = result_text(False, 0, 0, 1, "Борис")
        self.driver.get("about:blank")
        wait_for(lambda: self.host.seats[0]["phone"] == "away", "the page gone")
        self.host.publish_result(1, False, "0", 0, text, 1, "Борис")
        self.driver.get(self.host.url())
        self.wait_page(lambda: self.visible("game") and self.text("result") == text, "the result in the snapshot")
        self.assertEqual(self.text("turn"), "Ждём следующий вопрос…")
        self.assertEqual(self.host.messages("hello")[-1].get("token"), token)

    def test_names_and_texts_are_shown_as_text(self):
        self.host.seats[1]["name"] = XSS_NAME
        self.driver.get(self.host.url("?code=4321"))
        self.wait_page(lambda: self.visible("seat-2"), "the seat list")
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "#seat-2 .seat-name").text, "2. " + XSS_NAME)
        self.el("seat-1").click()
        self.wait_page(lambda: self.visible("game"), "the game view")
        markup = "<b>жирный</b> & <script>alert(2)</script>"
        self.host.publish_question(2, 1, "<i>100</i>", markup, [XSS_NAME, "<a href=x>a</a>", "&amp;", "<br>"])
        self.wait_text("question", markup)
        self.assertEqual(self.text("turn"), "Отвечает: " + XSS_NAME)
        self.assertEqual(self.text("answer-1"), XSS_NAME)
        self.assertEqual(self.text("answer-3"), "&amp;")
        self.assertEqual(self.text("price"), "Цена вопроса: <i>100</i>")
        self.assertEqual(self.text("score-2"), "2. " + XSS_NAME + "0")
        self.host.publish_result(2, False, "0", 0, markup, 2, XSS_NAME)
        self.wait_text("result", markup)
        counts = self.driver.execute_script(
            "return ['img', 'b', 'i', 'a', 'br'].map((t) => document.getElementsByTagName(t).length)"
            ".concat(document.scripts.length)")
        self.assertEqual(counts, [0, 0, 0, 0, 0, 1])  # only phone.js itself
        with self.assertRaises(NoAlertPresentException):
            self.driver.switch_to.alert.text

    def test_version_refusal_shows_the_hosts_text(self):
        self.host.version = 2  # a newer game than this page
        self.driver.get(self.host.url("?code=4321"))
        self.wait_text("notice", VERSION_WHY)
        self.assertTrue(self.visible("notice") and self.visible("reload"))
        for view in ("connect", "seats", "game", "status"):
            self.assertFalse(self.visible(view), view)
        self.resize(360, 740, True)
        self.shoot("phone-portrait-version")
        time.sleep(2)  # a refused page does not keep knocking
        self.assertEqual(len(self.host.messages("hello")), 1)

    def test_layout_at_phone_and_tablet_sizes(self):
        self.host.seats = [{"seat": i + 1, "name": n, "score": s, "phone": p} for i, (n, s, p) in enumerate(
            [("Аня", 300, "free"), ("Борис Константинопольский", 1200, "joined"), ("Вика", 0, "away"),
             ("Григорий", 500, "free"), ("Дарья", 100, "free"), ("Евгений", 0, "free"),
             ("Жанна", 2500, "free"), ("Зоя", 800, "free")])]
        self.host.seat_token[2] = "other"
        self.host.seat_token[3] = "other3"
        sizes = [("phone-portrait", 360, 740, True), ("phone-landscape", 740, 360, True),
                 ("tablet-landscape", 1024, 768, False), ("tablet-portrait", 768, 1024, False)]
        self.driver.get(self.host.url("?code=4321"))
        self.wait_page(lambda: self.visible("seat-1"), "the seat list")
        self.resize(360, 740, True)
        self.shoot("phone-portrait-seats")
        self.el("seat-1").click()
        self.wait_page(lambda: self.visible("game"), "the game view")
        self.host.publish_question(2, 6, "500", "Какой город был столицей Российской империи дольше всего?",
                                   ["Москва", "Санкт-Петербург", "Новгород", "Киев"])
        self.wait_page(lambda: self.text("turn").startswith("Отвечает"), "the question")
        self.host.publish_result(2, True, "500", 1700, result_text(True, "500", 1700, 7, "Вика"), 7, "Вика")
        self.host.publish_question(1, 7, "1 000", "В каком году человек впервые ступил на поверхность Луны "
                                   "и как звали командира экипажа?",
                                   ["1969, Нил Армстронг", "1961, Юрий Гагарин", "1972, Юджин Сернан",
                                    "1965, Алексей Леонов"], "2")
        self.host.publish_tick(27)
        self.wait_text("timer", "27")
        for name, width, height, mobile in sizes:
            self.resize(width, height, mobile)
            self.assert_fits(name)
            self.shoot(name)
        self.host.publish_end("win", "Игра окончена\nПобедил игрок 'Жанна' c результатом 2500", "Жанна", 2500)
        self.wait_page(lambda: self.visible("end"), "the end")
        self.resize(360, 740, True)
        self.driver.execute_script("window.scrollTo(0, 0)")
        self.assert_fits("phone-portrait-end")
        self.shoot("phone-portrait-end")

    def resize(self, width, height, mobile):
        resize(self.driver, width, height, mobile)
        self.wait_page(lambda: self.driver.execute_script("return window.innerWidth") == width, "the new size")

    def assert_fits(self, name):
        """No sideways scrolling, no text cut off, and answer buttons a thumb can hit."""
        report = self.driver.execute_script(FIT_REPORT)
        self.assertLessEqual(report["wide"], 0, name)
        self.assertEqual(report["cut"], [], name)
        for width, height in report["answers"]:
            self.assertGreaterEqual(height, 44, name)
            self.assertGreaterEqual(width, 150, name)

    def shoot(self, name):
        path = os.path.join(SHOT_DIR, "phone-%s.png" % name)
        self.driver.save_screenshot(path)
        print("screenshot:", path, flush=True)


if __name__ == "__main__":
    os.makedirs(SHOT_DIR, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v"])
