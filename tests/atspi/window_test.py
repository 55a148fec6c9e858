#!/usr/bin/python3
"""The Linux program's window read from outside, as a screen reader reads it: through
AT-SPI, from this separate process. Run on a session bus of its own and a virtual
display (dbus-run-session -- xvfb-run -a), with the program's path as the argument.

For the Chinese and the English window it checks the role, the name and the checked
state of every control before a run and after one: the folder is chosen in the real
folder dialog (its path typed into the path box), Start is pressed through AT-SPI, and
the figures are then read with their values. Then a second folder is chosen as a screen
reader chooses one, with no key pressed: the path box's text set through AT-SPI, and
the dialog's OK (in the window's language) pressed through it. It prints the tree as
it read it."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# With --actions-only every control is driven through AT-SPI's own actions and texts, no
# pointer or key sent from outside: on Wayland, where a client's window has no place on
# the screen that another program could click at.
ACTIONS_ONLY = "--actions-only" in sys.argv[1:]
PROGRAM = [a for a in sys.argv[1:] if a != "--actions-only"][0]
TIMEOUT = 30  # seconds for any one thing the program is waited for


def wait_for(what, condition):
    """Waits for the program to make condition() true; fails the test when it does not."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    if os.environ.get("FOLDERSWEEP_ATSPI_SHOT"):
        subprocess.run(["import", "-window", "root", os.environ["FOLDERSWEEP_ATSPI_SHOT"]])
    raise AssertionError(f"timed out waiting for {what}")


def program_app(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def controls(node, out):
    """Every control under node in tree order: (role, name, checked). The list's own
    parts (its header cells and the viewport) are left to the list."""
    for child in node:
        if child is None:
            continue
        role = child.getRoleName()
        checked = child.getState().contains(pyatspi.STATE_CHECKED)
        out.append((role, child.name, checked, child))
        if role != "table":
            controls(child, out)
    return out


def find(app, role, name):
    for entry in controls(app, []):
        if entry[0] == role and entry[1] == name:
            return entry[3]
    return None


# What a screen reader must hear, for each language: role, name, checked. The figures
# are said with their values; the radio buttons are radio buttons.
TEXTS = {
    "zh_CN.UTF-8": {
        "title": "目录清扫", "dialog": "请您选择需要清理的目录!", "start": "开始清理", "browse": "选择目录",
        "ok": "确定",
        "tree": lambda count, size: [
            ("panel", "第一步.选择目录", False),
            ("label", "目录", False),
            ("text", "目录", False),
            ("push button", "选择目录", False),
            ("panel", "第二步.选择清理方式", False),
            ("radio button", "全部删除", False),
            ("radio button", "针对删除", True),
            ("panel", "针对删除文件类型选择", False),
            ("check box", "Tmp文件", True),
            ("check box", "Bak文件", False),
            ("check box", "Log文件", False),
            ("check box", "Ckh文件", False),
            ("check box", "Old文件", False),
            ("check box", "Gid文件", False),
            ("check box", "_mp文件", False),
            ("check box", "无后缀", True),
            ("panel", "第三步.选择操作方式", False),
            ("radio button", "直接删除 - 速度快,无法看到文件和进度!", True),
            ("radio button", "可视删除 - 速度慢,可看进度!", False),
            ("panel", "第四部.开始清理", False),
            ("table", "文件列表", False),
            ("progress bar", "删除进度", False),
            ("label", "已经清理: ", False),
            ("label", f"已经清理: {count} 个文件", False),
            ("label", "个文件", False),
            ("label", "清理大小: ", False),
            ("label", f"清理大小: {size} Kb", False),
            ("label", "Kb", False),
            ("push button", "开始清理", False),
        ],
    },
    "en_US.UTF-8": {
        "title": "FolderSweep", "dialog": "Please choose the folder to clean!", "start": "Clean",
        "browse": "Browse...", "ok": "OK",
        "tree": lambda count, size: [
            ("panel", "Step 1. Choose the folder", False),
            ("label", "Path", False),
            ("text", "Path", False),
            ("push button", "Browse...", False),
            ("panel", "Step 2. What goes", False),
            ("radio button", "All files", False),
            ("radio button", "By type", True),
            ("panel", "File types to delete", False),
            ("check box", ".tmp", True),
            ("check box", ".bak", False),
            ("check box", ".log", False),
            ("check box", ".ckh", False),
            ("check box", ".old", False),
            ("check box", ".gid", False),
            ("check box", "._mp", False),
            ("check box", "(none)", True),
            ("panel", "Step 3. How to delete", False),
            ("radio button", "Direct - fast, no list and no progress", True),
            ("radio button", "Visual - slower, with progress", False),
            ("panel", "Step 4. Clean", False),
            ("table", "File list", False),
            ("progress bar", "Deletion progress", False),
            ("label", "Deleted:", False),
            ("label", f"Deleted: {count} files", False),
            ("label", "files", False),
            ("label", "Freed:", False),
            ("label", f"Freed: {size} Kb", False),
            ("label", "Kb", False),
            ("push button", "Clean", False),
        ],
    },
}


def read_tree(app, title):
    frames = [c for c in app if c is not None and c.name == title]
    assert frames, f"no window named {title!r}"
    return [(role, name, checked) for role, name, checked, _ in controls(frames[0], [])]


def show(tree, heading):
    print(heading)
    for role, name, checked in tree:
        print(f"  {role:13} {name!r}{'  [checked]' if checked else ''}")


def check_tree(got, want, heading):
    show(got, heading)
    if got != want:
        for i in range(max(len(got), len(want))):
            g = got[i] if i < len(got) else None
            w = want[i] if i < len(want) else None
            if g != w:
                print(f"  differs at {i}: read {g}, want {w}")
        raise AssertionError(f"{heading}: the tree is not what a screen reader must read")


def click(accessible):
    """A click at the middle of the control, on the display, as a person's."""
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)


def choose_by_actions(app, texts, folder):
    """Chooses the folder as a screen reader does, with no key: the dialog opened by the
    button's action, the path box's text set, OK's action."""
    find(app, "push button", texts["browse"]).queryAction().doAction(0)
    dialog = wait_for("the folder dialog",
                      lambda: next((c for c in app if c is not None and c.name == texts["dialog"]), None))
    path_box = wait_for("the path box", lambda: next(
        (e[3] for e in controls(dialog, []) if e[0] == "text" and e[3].getState().contains(pyatspi.STATE_EDITABLE)), None))
    path_box.queryEditableText().setTextContents(folder)
    wait_for("the dialog's OK", lambda: find(dialog, "push button", texts["ok"])).queryAction().doAction(0)
    box = find(app, "text", texts["tree"](0, 0)[2][1])
    wait_for("the folder chosen through AT-SPI in the folder box",
             lambda: box.queryText().getText(0, -1) == folder + "/")


def run_language(language):
    texts = TEXTS[language]
    folder = tempfile.mkdtemp(prefix="foldersweep-atspi-")
    try:
        with open(os.path.join(folder, "a.tmp"), "wb") as f:
            f.write(b"x" * 2048)
        with open(os.path.join(folder, "noext"), "wb") as f:
            f.write(b"x" * 1024)
        with open(os.path.join(folder, "keep.txt"), "wb") as f:
            f.write(b"x" * 10)
        # On the X display this test was given, whatever platform the caller's Qt tests
        # use: an offscreen window never reaches the accessibility bus.
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   LANG=language, LC_ALL=language, LANGUAGE="")
        # The program's own addresses would start a browser on closing; it is killed instead.
        program = subprocess.Popen([PROGRAM], env=env)
        try:
            app = wait_for("the program on the accessibility bus", lambda: program_app(program.pid))
            wait_for("its window", lambda: find(app, "push button", texts["start"]))
            check_tree(read_tree(app, texts["title"]), texts["tree"](0, 0), f"{language}, before a run:")

            box = find(app, "text", texts["tree"](0, 0)[2][1])
            if ACTIONS_ONLY:
                choose_by_actions(app, texts, folder)
            else:
                click(find(app, "push button", texts["browse"]))
                dialog = wait_for("the folder dialog",
                                  lambda: next((c for c in app if c is not None and c.name == texts["dialog"]), None))
                path_box = wait_for("the path box", lambda: next(
                    (e[3] for e in controls(dialog, []) if e[0] == "text" and e[3].getState().contains(pyatspi.STATE_EDITABLE)), None))
                # The keys go where the pointer is, on a display without a window manager.
                click(path_box)
                subprocess.run(["xdotool", "type", "--delay", "5", folder], check=True)
                subprocess.run(["xdotool", "key", "Return"], check=True)
            wait_for("the chosen folder in the folder box",
                     lambda: box.queryText().getText(0, -1) == folder + "/")

            start = find(app, "push button", texts["start"])
            action = start.queryAction()
            action.doAction(0)
            count = texts["tree"](2, 3)[23][1]
            wait_for("the count of deleted files", lambda: find(app, "label", count))
            check_tree(read_tree(app, texts["title"]), texts["tree"](2, 3), f"{language}, after a run:")
            left = sorted(os.listdir(folder))
            assert left == ["keep.txt"], f"the run left {left}"

            # As a screen reader on Wayland, which has no keys to give: the text set, OK pressed.
            second = os.path.join(folder, "second")
            os.mkdir(second)
            choose_by_actions(app, texts, second)
        finally:
            program.kill()
            program.wait()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    for language in TEXTS:
        run_language(language)
    print("The window reads as it must, in Chinese and in English, before and after a run.")


if __name__ == "__main__":
    main()
