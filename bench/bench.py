#!/usr/bin/env python3
"""Benchmark driver: generates its inputs deterministically, times each program against the
floor of what it has to do, in pairs run in turn, and writes one Markdown table.

Usage: bench.py BIN_DIR WORK_DIR RESULTS_MD

Every case is a set of pairs: the program, then its floor (or the floor first, every other pair).
Before each timed run the inputs are copied afresh and flushed to the disk, untimed, so both runs
of a pair start from the same state: the input clean in the page cache, nothing waiting to be
written. A ratio is the median of the program's times over the median of the floor's.
"""
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import time

BIN, WORK, RESULTS = (os.path.abspath(a) for a in sys.argv[1:4])
ORMIVA = os.path.join(BIN, "ormiva")
TAVLIN = os.path.join(BIN, "tavlin")
CAT = shutil.which("cat")
LINES_PER_SECTION = 20
# (lines, commands, pairs): the 10M-line file is 476 MB, so it gets few pairs.
CASES = [(100_000, 1, 25), (100_000, 1_000, 25), (1_000_000, 1, 15), (1_000_000, 100, 15),
         (1_000_000, 1_000, 15), (10_000_000, 1, 5), (10_000_000, 1_000, 5)]
if os.environ.get("BENCH_QUICK"):  # a check of the driver itself: the small cases only
    CASES = CASES[:2]


def section_name(i):
    return f"Section{i:07d}"


def ini_chunks(lines):
    """An INI file of `lines` CR LF lines, 20 a section: a header and 19 key and comment lines of
    47.6 bytes a line on average, given in pieces of 10,000 sections."""
    rng = random.Random(lines)
    out = []
    for s in range(lines // LINES_PER_SECTION):
        out.append(f"[{section_name(s)}]")
        for k in range(LINES_PER_SECTION - 1):
            kind = k % 6
            if kind == 0:
                out.append(f"device=C:\\WINDOWS\\SYSTEM\\drivers\\net\\vdd{rng.randrange(10000):04d}.386")
            elif kind == 1:
                out.append(f"Group{k}=C:\\WINDOWS\\PROGRAMS\\GROUPS\\WIN\\GROUP{rng.randrange(100):02d}.GRP")
            elif kind == 2:
                out.append(f"load=clock.exe nwpopup.exe winfile.exe myapp{k:02d}.exe")
            elif kind == 3:
                out.append(f";Font{k}=Helvetica Bold Italic {rng.randrange(6, 24)},10,400,0,1")
            elif kind == 4:
                out.append(f"Key{k} = value {rng.randrange(1_000_000):06d} of the section X")
            else:
                out.append(f"Devices=vtda,vtdapi,vnetware,vipx,vnetbios,vsd,com{k},lpt1")
        if s % 10_000 == 9_999:
            yield "".join(line + "\r\n" for line in out)
            out = []
    yield "".join(line + "\r\n" for line in out)


def make_cmd(commands, sections, seed):
    """`commands` CMD lines spread evenly over the sections, mixing every kind of edit, an "r" or
    "R" rule every 25th."""
    rng = random.Random(seed)
    kinds = [
        "+[{s}]NewKey{i}=added {i}",
        "&[{s}]device=C:\\NET\\extra{i}.386",
        "-[{s}]Key4",
        "#[{s}]Key10",
        "@[{s}]Font3",
        ">[{s}]load=extra{i}.exe",
        "/[{s}]Devices=first{i},",
        "<[{s}]Devices=vtdapi",
        "![{s}]Group=C:\\WINDOWS\\NEW{i}.GRP",
        "~[{s}]Group=C:\\WINDOWS\\GROUP",
    ]
    out = []
    for i in range(commands):
        s = section_name(i * sections // commands)
        if i % 25 == 24:
            rule = "r" if i % 50 == 24 else "R"
            out.append(f"{rule}[{s}]clock.exe=clock{i}.exe")
        else:
            out.append(kinds[rng.randrange(len(kinds))].format(s=s, i=i))
    return "".join(line + "\r\n" for line in out)


def group_image(items, with_icons):
    """A GRP file of `items` items (title, command, icon file, working directory, hot key), each
    with a 32x32 icon image when `with_icons` is set."""
    header_size = 34 + 2 * items
    body = bytearray(b"\0" * header_size)
    name_offset = len(body)
    body += b"Benchmark Group\0\0"
    offsets = []
    icon_fields = []
    for i in range(items):
        offsets.append(len(body))
        body += b"\0" * 24
        texts = []
        # Icon images leave less room for the texts.
        title = f"Program {i:03d}" if with_icons else f"Program Item Number {i:03d}"
        folder = "APPS" if with_icons else "APPLICATIONS"
        for text in (title, f"C:\\{folder}\\PROG{i:03d}.EXE /x", f"C:\\APPS\\PROG{i:03d}.EXE"):
            texts.append(len(body))
            body += text.encode() + b"\0"
        icon_fields.append(texts)
    icons = []
    if with_icons:
        for i in range(items):
            where = []
            for size, fill in ((16, 1), (128, 0xFF), (512, i % 256)):
                where.append((size, len(body)))
                body += bytes([fill]) * size
            icons.append(where)
    group_size = len(body)
    tags = bytearray(struct.pack("<HHH", 0x8000, 0xFFFF, 10) + b"PMCC")
    for i in range(items):
        path = f"C:\\APPS\\DIR{i:03d}".encode() + b"\0"
        tags += struct.pack("<HHH", 0x8101, i, 6 + len(path)) + path
        tags += struct.pack("<HHHH", 0x8102, i, 8, 0x0641 + i % 26)
    tags += struct.pack("<HHH", 0xFFFF, 0xFFFF, 0)
    image = body + tags
    struct.pack_into("<4sHHHhhhhhhH8sH", image, 0, b"PMCC", 0, group_size, 1, 0, 0, 400, 300,
                     21, 14, name_offset, b"\0" * 8, items)
    for i, offset in enumerate(offsets):
        struct.pack_into("<H", image, 34 + 2 * i, offset)
        info = [0] * 6
        if icons:
            (hs, ho), (a_s, ao), (xs, xo) = icons[i]
            info = [hs, a_s, xs, ho, ao, xo]
        struct.pack_into("<hhh6HHHH", image, offset, (i % 8) * 80, (i // 8) * 70, 0, *info,
                         *icon_fields[i])
    if len(image) % 2:
        image += b"\0"
    checksum = -sum(struct.unpack_from(f"<{len(image) // 2}H", image)) & 0xFFFF
    struct.pack_into("<H", image, 4, checksum)
    assert len(image) <= 65535, len(image)
    return bytes(image)


def run(argv, stdout=os.devnull):
    """Runs `argv` without a shell, standard output to `stdout`; its wall time."""
    actions = [(os.POSIX_SPAWN_OPEN, 1, stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status = os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)}")
    return elapsed


def peak_rss_kib(argv):
    """The peak RSS of one run of `argv`, from GNU time: the rusage of a child spawned here would
    count this interpreter's memory too."""
    result = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, check=True)
    return int(result.stderr.strip().splitlines()[-1])


def fsync_path(path, flags=os.O_RDONLY):
    fd = os.open(path, flags)
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def durable_copy(source, target):
    """The floor of a durable rewrite: cat IN > OUT, then fsync(OUT) and fsync of its folder."""
    start = time.perf_counter()
    run([CAT, source], target)
    fsync_path(target)
    fsync_path(os.path.dirname(target) or ".")
    return time.perf_counter() - start


def pairs(count, program, floor, prepare=None):
    """`count` pairs of (program, floor), taking turns at going first after one untimed pair; the
    medians of both."""
    times = ([], [])
    for n in range(count + 1):
        order = (0, 1) if n % 2 == 0 else (1, 0)
        for side in order:
            if prepare:
                prepare()
            elapsed = (program, floor)[side]()
            if n > 0:
                times[side].append(elapsed)
    return statistics.median(times[0]), statistics.median(times[1])


def fresh(*copies):
    """A preparation: copies each (source, target), removes the leftovers, flushes it all."""
    def prepare():
        for leftover in ("run.bak", "out.ini", "out.grp", "run.grb", "run.gri"):
            path = os.path.join(WORK, leftover)
            if os.path.exists(path):
                os.remove(path)
        for source, target in copies:
            shutil.copyfile(source, target)
        os.sync()
    return prepare


def work(name):
    return os.path.join(WORK, name)


def time_ormiva(source, cmd, count):
    """`count` pairs of ormiva running `cmd` on a fresh copy of `source` against the floor of a
    durable rewrite, the peak RSS of one such run, and `count` pairs of its --dry-run against cat:
    the two medians of each, then the peak."""
    target = work("run.ini")
    prepare = fresh((source, target))
    t_orm, t_floor = pairs(count, lambda: run([ORMIVA, "/s", target, cmd]),
                           lambda: durable_copy(target, work("out.ini")), prepare)
    prepare()
    peak = peak_rss_kib([ORMIVA, "/s", target, cmd])
    t_dry, t_cat = pairs(count, lambda: run([ORMIVA, "/s", "--dry-run", target, cmd]),
                         lambda: run([CAT, target]))
    return t_orm, t_floor, t_dry, t_cat, peak


def ms(seconds):
    return f"{seconds * 1e3:,.1f}" if seconds >= 0.01 else f"{seconds * 1e3:.2f}"


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    os.chdir(WORK)
    rows = []
    for lines in sorted({lines for lines, _, _ in CASES}):
        source = work(f"ini_{lines}.ini")
        with open(source, "w", encoding="latin-1", newline="") as f:
            for chunk in ini_chunks(lines):
                f.write(chunk)
        size = os.path.getsize(source)
        for case_lines, commands, count in CASES:
            if case_lines != lines:
                continue
            cmd = work(f"cmd_{lines}_{commands}.cmd")
            with open(cmd, "w", encoding="latin-1", newline="") as f:
                f.write(make_cmd(commands, lines // LINES_PER_SECTION, commands))
            rows.append((f"{lines:,}", f"{commands:,}", f"{size / 1e6:,.1f}",
                         *time_ormiva(source, cmd, count)))
        os.remove(source)
        if os.path.exists(work("run.ini")):
            os.remove(work("run.ini"))

    # Start-up: a 5-line INI file and 3 commands.
    small = work("small.ini")
    with open(small, "wb") as f:
        f.write(b"[boot]\r\nshell=progman.exe\r\n[386Enh]\r\ndevice=vtda.386\r\n"
                b"[windows]\r\n")
    with open(work("small.cmd"), "wb") as f:
        f.write(b"+[boot]shell=progman.exe\r\n&[386Enh]device=vnetware.386\r\n"
                b">[windows]load=nwpopup.exe\r\n")
    rows.append(("5", "3", f"{os.path.getsize(small) / 1e6:.4f}",
                 *time_ormiva(small, work("small.cmd"), 201)))

    # tavlin: /d of a 64 KiB group of 500 items; /c of a 64 KiB group (84 items, the most a
    # created group holds, keeping their icon images) over the group it came from.
    tavlin_rows = []
    grp500 = work("g500.grp")
    with open(grp500, "wb") as f:
        f.write(group_image(500, with_icons=False))
    grp84 = work("g84.grp")
    with open(grp84, "wb") as f:
        f.write(group_image(84, with_icons=True))
    run([TAVLIN, "/d", grp84, work("g84.gri"), "x"])
    for label, argv, source, copies in (
            ("/d, 500 items", [TAVLIN, "/d", work("run.grp"), work("run.gri"), "x"], grp500,
             [(grp500, work("run.grp"))]),
            ("/c, 84 items with icons", [TAVLIN, "/c", work("run.grp"), work("run.gri"), "x"],
             grp84, [(grp84, work("run.grp")), (work("g84.gri"), work("run.gri"))])):
        program = lambda: run(argv)  # noqa: E731
        prepare = fresh(*copies)
        t_tav, t_floor = pairs(101, program,
                               lambda: durable_copy(work("run.grp"), work("out.grp")), prepare)
        prepare()
        peak = peak_rss_kib(argv)
        tavlin_rows.append((label, f"{os.path.getsize(source):,}", t_tav, t_floor, peak))

    md = ["| INI lines | commands | MB | ormiva ms | floor ms | ratio | --dry-run ms |"
          " cat ms | ratio | peak RSS MiB |",
          "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for lines, commands, size, t_orm, t_floor, t_dry, t_cat, peak in rows:
        md.append(f"| {lines} | {commands} | {size} | {ms(t_orm)} | {ms(t_floor)} |"
                  f" **{t_orm / t_floor:.2f}** | {ms(t_dry)} | {ms(t_cat)} |"
                  f" {t_dry / t_cat:.2f} | {peak / 1024:.1f} |")
    md += ["", "| tavlin | GRP bytes | tavlin ms | floor ms | ratio | peak RSS MiB |",
           "|---|---:|---:|---:|---:|---:|"]
    for label, size, t_tav, t_floor, peak in tavlin_rows:
        md.append(f"| {label} | {size} | {ms(t_tav)} | {ms(t_floor)} |"
                  f" **{t_tav / t_floor:.2f}** | {peak / 1024:.1f} |")
    text = "\n".join(md) + "\n"
    with open(RESULTS, "w") as f:
        f.write("# Benchmark results\n\nWritten by `make bench` (bench/bench.py, which says how each"
                " case is timed).\n\n" + text)
    print(text)


if __name__ == "__main__":
    main()
