#!/usr/bin/python3
# What a screen reader gets from the real program: its accessibility tree as
# read through AT-SPI, screen by screen, reached by the readers' own press
# actions. On every screen: the names of its buttons, pictures, options and
# fields in the order a reader meets them, none of them nameless, the
# single-choice answers and scale points as radio buttons, and checked and
# selected states that follow the customer's choices.
#   accessnames.py PROGRAM [OPTIONS...]   (on an AT-SPI bus and an X display)
import os
import subprocess
import sys
import time
import traceback

import pyatspi

# The roles of what a customer works or reads as a picture or a field.
CONTROLS = {"push button", "radio button", "check box", "toggle button", "image", "text", "list", "list item",
            "combo box", "frame", "panel"}

MENU_TITLE = "ミルフォーネFrontPage"
TAKE_HOME = "スマートフォンで読み取って、結果をお持ち帰りください Scan to take your result home"
take_home = "--take-home" in sys.argv
TO_MENU = "メニューに戻る to Menu"


def scale(left, right):
    name = f"{left} ― {right}"
    return [("panel", name)] + [("radio button", f"{name}: {n} / 9") for n in range(1, 10)]


def question(text, answers):
    return [("panel", text)] + [("radio button", a) for a in answers]


# Each screen by its window title: its controls' roles and names in reading order.
SCREENS = {
    MENU_TITLE: [
        ("image", "ミルフォーネ"),
        ("image", "香りで出会う、もうひとりのわたし"),
        ("push button", "好きな色や言葉で選ぶ Selection by Color, adjective"),
        ("push button", "自分の性格に合わせる Selection by One's Character"),
        ("push button", "今日の運勢できめる Lucky Fragrance"),
        ("push button", "オリジナルな香りをつくる Perfuming the Original Fragrance"),
        ("image", "睡蓮の池 A pond with water lilies"),
        ("push button", "おわり Close"),
    ],
    "ミルフォーネ－キャラクターによる選択": [
        ("image", "キャラクターによる選択 Selection by Color, Word"),
        ("push button", "さわやかフレッシュ"),
        ("push button", "すがすがしい田園的な"),
        ("push button", "かわいい清潔な"),
        ("push button", "優雅な親しみやすい"),
        ("push button", "華やかパウダリー"),
        ("push button", "落ち着いたドライ"),
        ("push button", "しぶいウエット"),
        ("push button", "甘い濃厚な"),
        ("push button", "刺激的するどい"),
        ("push button", "妖艶なセクシー"),
        ("image", "こんな香りをおすすめします。 Recommendation"),
        ("image", "下の一覧へ to the list below"),
        ("list", "おすすめの香り Recommendation"),
        ("list", "類似する有名香水 Similar Successful Fragrance"),
        ("push button", TO_MENU),
    ],
    "ミルフォーネ－性格とかおり": [
        ("image", "性格とかおり"),
        ("image", "こんな香りをおすすめします！"),
        *question("１） あなたは、個性的だと、他人から注目されることを好みますか？",
                  ["何事も控えめが好き", "あまり自己主張しない", "どちらともいえない", "やや目立ちたがり",
                   "大いに注目されたい"]),
        *question("２） あなたは、曖昧さより、明快さを求めるほうですか？",
                  ["捉えどころの無い柔軟さを好む", "やや曖昧さを含むほうがよい", "どちらともいえない",
                   "どちらかと言うと明快さを好む", "白黒ハッキリさせないと気持ちが悪い"]),
        *question("３） あなたは流行の先端をいきたいほうですか？",
                  ["流行には関心がない", "ある程度は流行を意識する", "平均的である", "流行にはワリと敏感である",
                   "できれば最先端をいきたい"]),
        *question("４） あなたは、新製品などへの、好奇心が旺盛なほうですか？",
                  ["一度決めたものを永く愛用する", "やや保守的かもしれない", "どちらともいえない",
                   "ワリと新しもの好きである", "好奇心旺盛である"]),
        ("push button", "確認"),
        ("text", "おすすめ No.１"),
        ("text", "類似する香水 No.1"),
        ("text", "おすすめ No.2"),
        ("text", "類似する香水 No.2"),
        ("text", "おすすめ No.3"),
        ("text", "類似する香水 No.3"),
        ("push button", TO_MENU),
    ],
    "ミルフォーネ－ラッキーフレグランス": [
        ("image", "ラッキーフレグランス Lucky Fragrance"),
        ("push button", "START"),
        ("push button", "STOP"),
        ("frame", "今日のラッキーフレグランス Today's lucky fragrance"),
        ("push button", TO_MENU),
    ],
    "ミルフォーネ－希望の香り": [
        *scale("涼しい (Cool)", "暖かい (Warm)"),
        *scale("甘口 (Sweet)", "辛口 (Bitter)"),
        *scale("淡泊 (Thin)", "濃厚 (Thick)"),
        *scale("複雑 (Complex)", "単純 (Simple)"),
        *scale("男性的 (Maile)", "女性的 (Femaile)"),
        ("push button", "配合比計算へ to Calculation"),
        ("push button", TO_MENU),
    ],
    "ミルフォーネ－おすすめの配合": [
        ("text", "２種類のベースの配合 1 in case of Using 2 Bases, 1"),
        ("text", "２種類のベースの配合 2 in case of Using 2 Bases, 2"),
        ("text", "３種類のベースの配合 1 in case of Using 3 Bases, 1"),
        ("text", "３種類のベースの配合 2 in case of Using 3 Bases, 2"),
        ("text", "３種類のベースの配合 3 in case of Using 3 Bases, 3"),
        ("push button", "香りの印象を入れ直す to Profiling"),
        ("push button", TO_MENU),
        ("image", "香水瓶と花 Perfume bottles and flowers"),
        ("combo box", None),  # read by its entry, whichever is chosen
        ("text", "アレンジする香水 Perfume Launched"),
    ],
}

failures = []


def fail(message):
    print("FAIL", message, file=sys.stderr)
    failures.append(message)


def within(seconds, condition):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception:  # the tree changes under the reader while a screen is built
            pass
        time.sleep(0.1)
    return None


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def nodes(node, shown_only=False):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        # A closed popup's entries call themselves showing; its list does not.
        if child is not None and (not shown_only or "showing" in states(child)):
            yield from nodes(child, shown_only)


def shown_controls(window):
    """The controls on show, in the tree's order, which is the order a reader goes through."""
    return [n for n in nodes(window, shown_only=True) if n.getRoleName() in CONTROLS]


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "mirufone":
            return app
    return None


def screen_window(app, title):
    """The window or kiosk screen titled so, once it is on show."""
    for n in nodes(app):
        if n.name == title and "showing" in states(n) and n.childCount > 0:
            return n
    return None


def control(window, role, name):
    for n in shown_controls(window):
        if n.getRoleName() == role and n.name == name:
            return n
    raise LookupError(f"no {role} {name!r}")


def press(window, role, name):
    node = control(window, role, name)
    action = node.queryAction()
    if action.nActions == 0 or not action.doAction(0):
        raise RuntimeError(f"{name!r} could not be pressed")


def check_screen(app, title):
    window = within(30, lambda: screen_window(app, title))
    if window is None:
        fail(f"{title}: the screen did not open")
        return None
    expected = SCREENS[title]
    seen = within(10, lambda: [(n.getRoleName(), n.name) for n in shown_controls(window)]
                  if len(shown_controls(window)) >= len(expected) else None) \
        or [(n.getRoleName(), n.name) for n in shown_controls(window)]
    for role, name in seen:
        if not name and role != "combo box":
            fail(f"{title}: a nameless {role}")
    got = [(role, name if want is not None else None) for (role, name), (_, want) in zip(seen, expected)]
    if len(seen) != len(expected) or got != expected:
        fail(f"{title}: the controls a reader meets differ")
        for row in range(max(len(seen), len(expected))):
            have = seen[row] if row < len(seen) else ("-", "-")
            want = expected[row] if row < len(expected) else ("-", "-")
            same = have == want or (want[1] is None and have[0] == want[0])
            print(f"  {'  ' if same else '! '}{have}   expected {want}", file=sys.stderr)
    return window


def check_choice(window, title, group, first, then):
    """In a group of radio buttons one is checked, the one the screen starts
    with; after a press of another, that one alone."""
    panel = control(window, "panel", group)
    options = [n for n in shown_controls(panel) if n.getRoleName() == "radio button"]
    checked = lambda: [n.name for n in options if "checked" in states(n)]
    if not options:
        fail(f"{title}: no radio buttons in {group!r}")
        return
    if checked() != [options[first].name]:
        fail(f"{title}: {group!r} starts with {checked()} checked, expected [{options[first].name!r}]")
    options[then].queryAction().doAction(0)
    if not within(10, lambda: checked() == [options[then].name]):
        fail(f"{title}: {group!r} has {checked()} checked after a press of {options[then].name!r}")


def take_home_code(app):
    """What the take-home code on show holds, as a reader gets it; None when none is on show."""
    for n in nodes(app, shown_only=True):
        if n.name == TAKE_HOME:
            return n.description
    return None


def tour(app):
    menu = check_screen(app, MENU_TITLE)
    if menu is None:
        return

    # Colour and impression: a tile fills the recommendation list, and the
    # entry chosen there is the one selected.
    press(menu, "push button", "好きな色や言葉で選ぶ Selection by Color, adjective")
    title = "ミルフォーネ－キャラクターによる選択"
    window = check_screen(app, title)
    if window:
        press(window, "push button", "さわやかフレッシュ")
        recommended = control(window, "list", "おすすめの香り Recommendation")
        entries = within(10, lambda: [n for n in shown_controls(recommended) if n.getRoleName() == "list item"])
        if not entries:
            fail(f"{title}: the tile filled no list a reader sees")
        else:
            for entry in entries:
                if not entry.name:
                    fail(f"{title}: a nameless list entry")
            entries[-1].queryAction().doAction(0)  # a reader's way to choose an entry
            selected = within(10, lambda: [n.name for n in entries if "selected" in states(n)])
            if selected != [entries[-1].name]:
                fail(f"{title}: selected {selected}, expected [{entries[-1].name!r}]")
        if take_home and not within(10, lambda: take_home_code(app)):
            fail(f"{title}: no take-home code named {TAKE_HOME!r} that holds the result")
        press(window, "push button", TO_MENU)
        if take_home and within(10, lambda: take_home_code(app) is None) is None:
            fail(f"{title}: the take-home code is still read at the menu: {take_home_code(app)!r}")

    menu = check_screen(app, MENU_TITLE)
    press(menu, "push button", "自分の性格に合わせる Selection by One's Character")
    title = "ミルフォーネ－性格とかおり"
    window = check_screen(app, title)
    if window:
        questions = [name for role, name in SCREENS[title] if role == "panel"]
        for q, group in enumerate(questions):
            check_choice(window, title, group, 2, 4 - q)
        press(window, "push button", TO_MENU)

    menu = check_screen(app, MENU_TITLE)
    press(menu, "push button", "今日の運勢できめる Lucky Fragrance")
    window = check_screen(app, "ミルフォーネ－ラッキーフレグランス")
    if window:
        press(window, "push button", TO_MENU)

    menu = check_screen(app, MENU_TITLE)
    press(menu, "push button", "オリジナルな香りをつくる Perfuming the Original Fragrance")
    title = "ミルフォーネ－希望の香り"
    window = check_screen(app, title)
    if window:
        scales = [name for role, name in SCREENS[title] if role == "panel"]
        for s, group in enumerate(scales):
            check_choice(window, title, group, 4, 2 * s)
        press(window, "push button", "配合比計算へ to Calculation")
        window = check_screen(app, "ミルフォーネ－おすすめの配合")
        if window:
            press(window, "push button", TO_MENU)
    check_screen(app, MENU_TITLE)


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen(sys.argv[1:], env=env)
    try:
        app = within(30, find_app)
        if app is None:
            fail("the program never showed on the accessibility bus")
        else:
            tour(app)
    except (LookupError, RuntimeError) as error:
        traceback.print_exc()
        fail(f"{type(error).__name__}: {error}")
    finally:
        program.terminate()
        program.wait(timeout=30)
    if failures:
        print(f"{len(failures)} faults with {' '.join(sys.argv[1:])}", file=sys.stderr)
        sys.exit(1)
    print(f"every screen named with {' '.join(sys.argv[1:])}")


main()
