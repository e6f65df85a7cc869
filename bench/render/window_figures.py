#!/usr/bin/env python3
"""Window figures of the game under Mesa's software renderer: frames per second at 1280x720 on one rasteriser
thread with vsync off, peak resident memory, and the time from program start to the first frame.

    bench/render/window_figures.py [--tako build/release/src/app/tako] [--scene Level006] [--runs 3]

Needs a display (DISPLAY, e.g. Xvfb :57 -screen 0 1920x1080x24) or runs offscreen with --offscreen.
Frames per second come from two runs of different length (their difference is pure frames, start-up and
teardown cancel); the start figure is the time from starting the program to the game's "First frame" log line. Each figure is the best of --runs runs:
the machine's other load only ever makes a run slower."""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time


def run(tako, scene, frames, env, data_dir, content=None):
    """Wall and CPU seconds of a run, its peak resident MB, its log, and the seconds from the program's start to
    the game's "First frame" log line (read as it comes)."""
    start = time.perf_counter()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    proc = subprocess.Popen([tako, "--scene", scene, "--no-vsync", "--fps", "1000", "--frames", str(frames),
                             "--data-dir", data_dir] + (["--content", content] if content else []), env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    log, first = [], None
    for line in proc.stderr:
        if first is None and "First frame after" in line:
            first = time.perf_counter() - start
        log.append(line)
    proc.wait()
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if proc.returncode != 0:
        sys.exit(f"tako exited with {proc.returncode}: {''.join(log).strip()}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu, after.ru_maxrss / 1024.0, "".join(log), first


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tako", default="build/release/src/app/tako")
    parser.add_argument("--scene", default="Level006")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--content", help="content folder (default: the one the program finds)")
    parser.add_argument("--short", type=int, default=60, help="frames of the short run")
    parser.add_argument("--long", type=int, default=360, help="frames of the long run")
    parser.add_argument("--offscreen", action="store_true", help="SDL's offscreen driver instead of a window")
    args = parser.parse_args()

    env = dict(os.environ, LP_NUM_THREADS="1")
    if args.offscreen:
        env["SDL_VIDEODRIVER"] = "offscreen"
    elif not env.get("DISPLAY") and not env.get("WAYLAND_DISPLAY"):
        sys.exit("no display: set DISPLAY (Xvfb) or pass --offscreen")
    with tempfile.TemporaryDirectory(prefix="tako-figures-") as data_dir:
        starts, logged, rates, cpu_rates, peaks = [], [], [], [], []
        for _ in range(args.runs):
            _, _, _, log, first = run(args.tako, args.scene, 1, env, data_dir, args.content)
            found = re.search(r"First frame after (\d+) ms", log)
            if found:
                logged.append(int(found.group(1)))
            if first is not None:
                starts.append(first)
            short_wall, short_cpu, _, _, _ = run(args.tako, args.scene, args.short, env, data_dir, args.content)
            long_wall, long_cpu, peak, _, _ = run(args.tako, args.scene, args.long, env, data_dir, args.content)
            frames = args.long - args.short
            rates.append(frames / max(long_wall - short_wall, 1e-6))
            cpu_rates.append(frames / max(long_cpu - short_cpu, 1e-6))
            peaks.append(peak)
    print(f"scene {args.scene}, {'offscreen' if args.offscreen else 'window'} 1280x720, LP_NUM_THREADS=1, vsync off")
    print(f"frames per second:        {max(rates):7.1f}  (per CPU second: {max(cpu_rates):.1f})")
    if starts:
        print(f"program start to first frame: {min(starts) * 1000:5.0f} ms  (the game logs {min(logged)} ms from its window's start)")
    print(f"peak resident memory:     {min(peaks):7.1f} MB")


if __name__ == "__main__":
    main()
