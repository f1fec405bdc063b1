#!/usr/bin/env python3
"""Benchmark driver: generates inputs deterministically, times the programs with hyperfine,
measures peak memory with /usr/bin/time, and writes one Markdown table.

Usage: bench.py BIN_DIR WORK_DIR RESULTS_MD
"""
import json
import os
import random
import shutil
import subprocess
import sys

BIN, WORK, RESULTS = (os.path.abspath(a) for a in sys.argv[1:4])
ORMIVA = os.path.join(BIN, "ormiva")
TAVLIN = os.path.join(BIN, "tavlin")
LINE_COUNTS = [1_000, 100_000, 1_000_000]
COMMAND_COUNTS = [10, 100, 1_000]
LINES_PER_SECTION = 20


def write_bytes(path, text):
    with open(path, "wb") as f:
        f.write(text.encode("latin-1"))


def section_name(i):
    return f"Section{i:06d}"


def make_ini(lines):
    """An INI file of `lines` lines, 20 a section: a header and 19 realistic key lines."""
    rng = random.Random(lines)
    out = []
    sections = lines // LINES_PER_SECTION
    for s in range(sections):
        out.append(f"[{section_name(s)}]")
        for k in range(LINES_PER_SECTION - 1):
            kind = k % 6
            if kind == 0:
                out.append(f"device=C:\\WINDOWS\\SYSTEM\\vdd{rng.randrange(10000):04d}.386")
            elif kind == 1:
                out.append(f"Group{k}=C:\\WINDOWS\\GROUP{rng.randrange(100):02d}.GRP")
            elif kind == 2:
                out.append(f"load=clock.exe nwpopup.exe app{k}.exe")
            elif kind == 3:
                out.append(f";Font{k}=Helv {rng.randrange(6, 24)},10")
            elif kind == 4:
                out.append(f"Key{k} = value {rng.randrange(1_000_000)}")
            else:
                out.append(f"Devices=vtda,vtdapi,com{k}")
    return "".join(line + "\r\n" for line in out)


def make_cmd(commands, sections, seed):
    """`commands` CMD lines spread evenly over the sections, mixing every kind of edit."""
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


def make_peer_edits(sections):
    """Key edits both ormiva and crudini can make: sets and deletes over the file."""
    sets, dels = [], []
    for i in range(10):
        s = section_name(i * sections // 10)
        sets.append((s, f"NewKey{i}", f"added {i}"))
        dels.append((section_name((i * sections // 10 + 5) % sections), "device"))
    cmd = [f"+[{s}]{k}={v}" for s, k, v in sets] + [f"-[{s}]{k}" for s, k in dels]
    merge = "".join(f"[{s}]\n{k} = {v}\n" for s, k, v in sets)
    return "".join(c + "\r\n" for c in cmd), merge, dels


def make_gri(items):
    out = [";", "[Group Info]", "Display=SW_SHOWNORMAL", "PRGName=Benchmark Group"]
    for i in range(items):
        out += ["", f"[Program {i:02d}]", f"Command=C:\\APPS\\PROG{i:02d}.EXE /x",
                f"IconFile=C:\\APPS\\PROG{i:02d}.EXE", f"IconPosX={(i % 8) * 80}",
                f"IconPosY={(i // 8) * 70}", f"IconNr={i % 4}", f"Path=C:\\APPS\\DIR{i:02d}",
                f"ShortCut={1600 + i}"]
        if i % 3 == 0:
            out.append("Minimized=1")
    return "".join(line + "\r\n" for line in out)


def hyperfine(command, runs, prepare=None, shell=True):
    """Median wall time in seconds of `command`: a shell command line, or with shell=False a
    plain command run without a shell (for start-up times, where a shell would dominate)."""
    out = os.path.join(WORK, "hyperfine.json")
    args = ["hyperfine", "--style", "none", "--shell=bash" if shell else "-N", "--runs", str(runs),
            "--warmup", "3", "--export-json", out]
    if prepare:
        args += ["--prepare", prepare]
    args.append(command)
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   cwd=WORK)
    with open(out) as f:
        return json.load(f)["results"][0]["median"]


def peak_kib(command, prepare):
    subprocess.run(prepare, shell=True, check=True, cwd=WORK)
    result = subprocess.run(["/usr/bin/time", "-f", "%M", "bash", "-c", command], cwd=WORK,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(result.stderr.strip().splitlines()[-1])


def ormiva_peak_kib(ini, cmd):
    subprocess.run(f"cp {ini} run.ini && rm -f run.bak", shell=True, check=True, cwd=WORK)
    result = subprocess.run(["/usr/bin/time", "-f", "%M", ORMIVA, "/s", "run.ini", cmd],
                            cwd=WORK, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    return int(result.stderr.strip().splitlines()[-1])


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    for lines in LINE_COUNTS:
        write_bytes(os.path.join(WORK, f"ini_{lines}.ini"), make_ini(lines))
    sections_1m = LINE_COUNTS[-1] // LINES_PER_SECTION
    for n in COMMAND_COUNTS:
        for lines in LINE_COUNTS:
            write_bytes(os.path.join(WORK, f"cmd_{lines}_{n}.cmd"),
                        make_cmd(n, lines // LINES_PER_SECTION, n))
    rows = []
    prep = "cp {ini} run.ini && rm -f run.bak"
    runs_for = {1_000: 30, 100_000: 10, 1_000_000: 5}

    # 1, 2, 6: ormiva against cat and sed, over lines and commands.
    table = []
    for lines in LINE_COUNTS:
        ini = f"ini_{lines}.ini"
        size_mb = os.path.getsize(os.path.join(WORK, ini)) / 1e6
        t_cat = hyperfine(f"cat {ini} > out.ini", runs_for[lines])
        t_sed = hyperfine(f"sed 's/clock.exe/clock32.exe/' {ini} > out.ini", runs_for[lines])
        for n in COMMAND_COUNTS:
            cmd = f"cmd_{lines}_{n}.cmd"
            t = hyperfine(f"{ORMIVA} /s run.ini {cmd}", runs_for[lines], prep.format(ini=ini))
            mem = ormiva_peak_kib(ini, cmd)
            table.append((lines, n, t, size_mb / t, mem, t / t_cat, t / t_sed, t_cat, t_sed))

    # 3: crudini making the same key edits on the 100,000-line file.
    ini = "ini_100000.ini"
    cmd_text, merge_text, dels = make_peer_edits(100_000 // LINES_PER_SECTION)
    write_bytes(os.path.join(WORK, "peer.cmd"), cmd_text)
    with open(os.path.join(WORK, "peer.merge"), "w") as f:
        f.write(merge_text)
    crudini_script = "crudini --merge run.ini < peer.merge && " + " && ".join(
        f"crudini --del run.ini {s} {k}" for s, k in dels)
    t_orm_peer = hyperfine(f"{ORMIVA} /s run.ini peer.cmd", 10, prep.format(ini=ini))
    t_crudini = hyperfine(crudini_script, 3, prep.format(ini=ini))
    mem_crudini = peak_kib("crudini --merge run.ini < peer.merge", prep.format(ini=ini))
    mem_orm_peer = ormiva_peak_kib(ini, "peer.cmd")

    # 4: start-up on a small file.
    write_bytes(os.path.join(WORK, "small.ini"),
                "[boot]\r\nshell=progman.exe\r\n[386Enh]\r\ndevice=vtda.386\r\n"
                "[windows]\r\nload=clock.exe\r\nrun=\r\n[Net]\r\nUser=joe\r\nServer=FS1\r\n")
    write_bytes(os.path.join(WORK, "small.cmd"),
                "+[boot]shell=progman.exe\r\n&[386Enh]device=vnetware.386\r\n"
                ">[windows]load=nwpopup.exe\r\n-[Net]Server\r\n+[Mail]Server=MAIL1\r\n")
    t_start = hyperfine(f"{ORMIVA} /s run_small.ini small.cmd", 500,
                        "cp small.ini run_small.ini", shell=False)
    t_start_crudini = hyperfine("crudini --set run_small.ini boot shell progman.exe", 50,
                                "cp small.ini run_small.ini", shell=False)

    # 7: what flushing the result to the disk costs: the same runs on the disk and in memory
    # (tmpfs, where a flush has nothing to do), beside cat with and without a flush.
    mem_dir = os.path.join("/dev/shm", f"ormiva-bench-{os.getpid()}")
    os.makedirs(mem_dir, exist_ok=True)
    durable = []
    for label, ini, cmd, runs in (("10 lines, 5 commands", "small.ini", "small.cmd", 100),
                                  ("1,000,000 lines, 10 commands", "ini_1000000.ini",
                                   "cmd_1000000_10.cmd", 5)):
        timings = []
        for folder in (WORK, mem_dir):
            target = os.path.join(folder, "durable.ini")
            timings.append(hyperfine(f"{ORMIVA} /s {target} {cmd}", runs,
                                     f"cp {ini} {target} && rm -f {folder}/durable.bak"))
        t_cat = hyperfine(f"cat {ini} > out.ini", runs)
        t_cat_sync = hyperfine(f"cat {ini} > out.ini && sync out.ini .", runs)
        durable.append((label, timings[0], timings[1], t_cat, t_cat_sync))
    shutil.rmtree(mem_dir, ignore_errors=True)

    # 5: tavlin on an 84-item group with tags.
    write_bytes(os.path.join(WORK, "bench.gri"), make_gri(84))
    subprocess.run([TAVLIN, "/c", "bench.grp", "bench.gri"], cwd=WORK, check=True,
                   stdout=subprocess.DEVNULL)
    t_decompile = hyperfine(f"{TAVLIN} /d bench.grp out.gri", 300, shell=False)
    t_create = hyperfine(f"{TAVLIN} /c made.grp bench.gri", 300, "rm -f made.grp made.grb",
                         shell=False)

    md = ["# Benchmark results", "",
          "Medians of repeated runs (hyperfine); peak memory from /usr/bin/time. "
          "Inputs are generated by bench/bench.py (20 lines a section, commands spread "
          "evenly over the sections).", "",
          "## ormiva rewriting an INI file", "",
          "| lines | commands | ormiva ms | MB/s | peak MiB | ormiva/cat | ormiva/sed |"
          " cat ms | sed ms |",
          "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for lines, n, t, mbs, mem, rc, rs, tc, ts in table:
        md.append(f"| {lines:,} | {n:,} | {t * 1e3:.2f} | {mbs:.0f} | {mem / 1024:.1f} |"
                  f" {rc:.2f} | {rs:.2f} | {tc * 1e3:.2f} | {ts * 1e3:.2f} |")
    md += ["", "## Scaling (ormiva ms per 1,000 lines)", "",
           "| lines \\ commands | " + " | ".join(f"{n:,}" for n in COMMAND_COUNTS) + " |",
           "|---:|" + "---:|" * len(COMMAND_COUNTS)]
    for lines in LINE_COUNTS:
        cells = [t * 1e6 / lines for (l, n, t, *_rest) in table if l == lines]
        md.append(f"| {lines:,} | " + " | ".join(f"{c:.3f}" for c in cells) + " |")
    md += ["", "## Peer INI editor on 100,000 lines (10 sets, 10 deletes)", "",
           "| tool | ms | peak MiB |", "|---|---:|---:|",
           f"| ormiva (one run) | {t_orm_peer * 1e3:.2f} | {mem_orm_peer / 1024:.1f} |",
           f"| crudini (one --merge, ten --del) | {t_crudini * 1e3:.0f} |"
           f" {mem_crudini / 1024:.1f} |",
           f"| ratio crudini/ormiva | {t_crudini / t_orm_peer:.0f} | |",
           "", "## Start-up (10-line INI, 5 commands)", "",
           "| tool | ms per run |", "|---|---:|",
           f"| ormiva | {t_start * 1e3:.3f} |",
           f"| crudini (one --set) | {t_start_crudini * 1e3:.1f} |",
           f"| ratio crudini/ormiva | {t_start_crudini / t_start:.0f} |",
           "", "## Flushing to the disk (bench/work on the disk; the same runs in tmpfs)", "",
           "| INI file | ormiva on disk ms | ormiva in memory ms | flush cost ms |"
           " cat ms | cat + sync ms |", "|---|---:|---:|---:|---:|---:|"]
    for label, t_disk, t_mem, t_cat, t_cat_sync in durable:
        md.append(f"| {label} | {t_disk * 1e3:.2f} | {t_mem * 1e3:.2f} |"
                  f" {(t_disk - t_mem) * 1e3:.2f} | {t_cat * 1e3:.2f} | {t_cat_sync * 1e3:.2f} |")
    md += ["", "## tavlin, 84 items with tags", "",
           "| direction | ms per run |", "|---|---:|",
           f"| decompile (/d) | {t_decompile * 1e3:.3f} |",
           f"| create (/c) | {t_create * 1e3:.3f} |", ""]
    text = "\n".join(md)
    with open(RESULTS, "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
