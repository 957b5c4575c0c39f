#!/usr/bin/env python3
"""Finds the key scripts of the scripted runs in tests/e2e/keys/.

The game is deterministic for a given key input, so a script is built
window by window: each window of WINDOW pumps tries a few input patterns
(sweeps with the blade, jumps, drops, standing fights, a run towards the
nearest enemy) from where the windows
chosen so far left the game, and keeps the one that got furthest: most
sections cleared, then most damage to a boss, then the score with a little
weight on lives, hit points, damage dealt and being near an enemy. Each
trial plays the game again headless from the start; gdb reads the enemies'
hit points and places and the player's place when the run ends.

  scripts/search_keys.py [BUILD_DIR]           whole_game.txt: from the title
  scripts/search_keys.py BUILD_DIR STAGE [OPTION...]
                                               stageN.txt: -s N -si -st OPTION...

The script written begins with the run's header (tests/e2e/scripted_runs.h):
the options and settings it was found with, the score log written.

A stage's script ends when the next stage has begun (after stage 6: at the
all-clear log). The search resumes from BUILD_DIR/key_search*/state.json; a
change of the game's draws or timing needs the scripts found again: remove
that folder and run this (the whole game takes an hour or two).

A change that moves the game only from stage N on (say, the demo map of that
stage) keeps the windows before it: with KEEP_BEFORE_STAGE=N and no state
yet, the search takes over the windows of the kept script that end before
stage N, checks by playing them that they still end where their comments
say, and goes on from there. With KEEP_AFTER_STAGE=M as well, at each
section past stage M that the search reaches, it tries the kept script's
windows from where that script stood there, moved to follow, and takes over
as many as still end in the section and with the clears their comments
say; the search goes on after them.
"""
import concurrent.futures as cf
import glob
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build'))
STAGE = int(sys.argv[2]) if len(sys.argv) > 2 else 0
WORK = os.path.join(BUILD, 'key_search' + (str(STAGE) if STAGE else ''))
GAME = os.path.join(BUILD, 'yeltwin')
STATE = os.path.join(WORK, 'state.json')
OUT = os.path.join(ROOT, 'tests', 'e2e', 'keys', 'stage%d.txt' % STAGE if STAGE else 'whole_game.txt')
OPTIONS = sys.argv[3:]
ARGS = ['-s', str(STAGE), '-si', '-st'] + OPTIONS if STAGE else []
WINDOW = int(os.environ.get('WINDOW', '1500'))
WORKERS = int(os.environ.get('WORKERS', str(max(1, (os.cpu_count() or 2) - 1))))

# The title: press start, the configuration page (EASY, nine lives), back
# to the menu and Start. The game begins by pump 800.
TITLE = """100 tap X                    # press start: the menu
200 tap DOWN
260 tap X                    # Configuration
320 tap LEFT                 # level: EASY
380 tap DOWN
420 tap RIGHT                # lives: 3 to 9
440 tap RIGHT
460 tap RIGHT
480 tap RIGHT
500 tap RIGHT
520 tap RIGHT
580 tap ESCAPE               # back to the menu
640 tap UP
700 tap X                    # Start
"""
START = 800
if STAGE:
    TITLE, START = '', 60

HELPERS = r'''
#include "tests/e2e/key_scripts.h"
#include "records/records.h"
#include <cstring>
#include <iostream>
#include <iterator>
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "offsets") == 0) {
    std::cout << offsetof(game_records, stage.objects.enemy_pool.records) << " " << sizeof(enemy) << " "
              << offsetof(enemy, type) << " " << offsetof(enemy, hit_points) << " "
              << offsetof(enemy, max_hit_points) << " "
              << offsetof(game_records, stage.objects.enemy_pool.in_use) << " "
              << offsetof(enemy, base.cur.px) << " "
              << offsetof(game_records, stage.objects.player.base.cur.px) << " "
              << offsetof(game_records, stage.result) << "\n";
    return 0;
  }
  std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  e2e_run::key_script s = e2e_run::expand(text);
  if (!s.error.empty()) { std::cerr << "bad line: " << s.error << "\n"; return 1; }
  std::cout << s.keys;
  return 0;
}
'''

GDB = '''set pagination off
set confirm off
break input_record_finish
ignore 1 1
run
python
import struct
inf = gdb.selected_inferior()
base = int(gdb.parse_and_eval('(long)&g_records'))
out = []
inuse = bytes(inf.read_memory(base + %(in_use)d, 16))
for i in range(16):
    if inuse[i]:
        rec = base + %(records)d + %(size)d * i
        t = struct.unpack('<i', bytes(inf.read_memory(rec + %(type)d, 4)))[0]
        hp = struct.unpack('<i', bytes(inf.read_memory(rec + %(hp)d, 4)))[0]
        mx = struct.unpack('<i', bytes(inf.read_memory(rec + %(max)d, 4)))[0]
        x, y = struct.unpack('<ii', bytes(inf.read_memory(rec + %(pos)d, 8)))
        out.append((t, hp, mx, x, y))
print('ENEMIES', out)
print('PLAYER', list(struct.unpack('<ii', bytes(inf.read_memory(base + %(player)d, 8)))))
print('RESULT', struct.unpack('<i', bytes(inf.read_memory(base + %(result)d, 4)))[0])
end
kill
quit
'''


def prepare():
    os.makedirs(WORK, exist_ok=True)
    src = os.path.join(WORK, 'helpers.cpp')
    with open(src, 'w') as f:
        f.write(HELPERS)
    exe = os.path.join(WORK, 'helpers')
    subprocess.run(['g++', '-std=c++17', '-O1', '-I' + ROOT, '-I' + os.path.join(ROOT, 'tests'),
                    '-DYELTWIN_SOURCE_DIR="%s"' % ROOT, '-DYELTWIN_BINARY_DIR="%s"' % BUILD, src, '-o', exe],
                   check=True)
    records, size, typ, hp, mx, in_use, pos, player, result = map(int, subprocess.run(
        [exe, 'offsets'], capture_output=True, text=True, check=True).stdout.split())
    with open(os.path.join(WORK, 'boss.gdb'), 'w') as f:
        f.write(GDB % dict(records=records, size=size, type=typ, hp=hp, max=mx, in_use=in_use, pos=pos, player=player,
                           result=result))
    data = os.path.join(WORK, 'data')
    if not os.path.exists(os.path.join(data, 'resources')):
        subprocess.run([os.path.join(BUILD, 'tools', 'yeltwin_datagen'), data], check=True,
                       stdout=subprocess.DEVNULL)
    return exe


def sweep(b, e, p, flip):
    a, c = ('LEFT', 'RIGHT') if flip else ('RIGHT', 'LEFT')
    return ['every %d %d %d %d %s' % (b, e, 2 * p, p, a), 'every %d %d %d %d %s' % (b + p, e, 2 * p, p, c)]


def pattern(name, b, e, flip):
    fwd, back = ('LEFT', 'RIGHT') if flip else ('RIGHT', 'LEFT')
    if name == 'p1':  # sweeps, the blade, jumps, the bomb when charged
        return sweep(b, e, 400, flip) + ['every %d %d 8 2 X' % (b, e), 'every %d %d 48 24 Z' % (b + 4, e),
                                         'every %d %d 288 2 X' % (b + 4, e)]
    if name == 'p2':  # the same with high jumps and a held blade now and then
        return sweep(b, e, 400, flip) + ['every %d %d 8 2 X' % (b, e), 'every %d %d 48 24 Z' % (b + 4, e),
                                         'every %d %d 48 26 UP' % (b + 3, e), 'every %d %d 480 30 X' % (b + 20, e),
                                         'every %d %d 288 2 X' % (b + 4, e)]
    if name == 'p3':  # shorter sweeps, longer high jumps
        return sweep(b, e, 320, flip) + ['every %d %d 9 2 X' % (b, e), 'every %d %d 64 32 Z' % (b + 4, e),
                                         'every %d %d 64 34 UP' % (b + 3, e), 'every %d %d 384 2 X' % (b + 4, e)]
    if name == 'p4':  # climbs: high jumps, then drops through the floors
        return sweep(b, e, 200, flip) + [
            'every %d %d 8 2 X' % (b, e), 'every %d %d 192 1 X' % (b + 10, e), 'repeat %d %d 1000' % (b, e),
            'every 3 400 48 27 UP', 'every 4 400 48 1 Z', 'every 7 400 48 22 Z', '400 +DOWN', '600 -DOWN',
            'every 408 600 24 4 Z', 'every 604 1000 48 1 Z', 'every 607 1000 48 6 Z', 'end']
    if name == 'p5':  # high jumps with the ring charged at the top and thrown
        return sweep(b, e, 400, flip) + [
            'repeat %d %d 144' % (b, e), '0 +Z', '0 +UP', '0 tap X', '8 tap X', '16 tap X', '24 tap X', '30 +X',
            '40 -Z', '58 tap Z', '66 -X', '70 -UP', '76 tap X', '84 tap X', '92 tap X', '100 tap X', '108 tap X',
            '116 tap X', '124 tap X', '132 tap X', 'end']
    if name == 'p6':  # long sweeps with a turn at each end
        return ['repeat %d %d 900' % (b, e), '0 +' + fwd, '400 -' + fwd, '401 tap %s 1' % back, '500 +' + back,
                '900 -' + back, 'end', 'every %d %d 9 2 X' % (b, e), 'every %d %d 140 60 Z' % (b + 4, e),
                'every %d %d 280 62 UP' % (b + 3, e), 'every %d %d 420 2 X' % (b + 4, e)]
    if name == 'pdown':  # sweeps dropping through floors
        return sweep(b, e, 300, flip) + ['every %d %d 8 2 X' % (b, e), 'every %d %d 96 40 DOWN' % (b + 2, e),
                                         'every %d %d 96 4 Z' % (b + 10, e), 'every %d %d 96 26 Z' % (b + 60, e),
                                         'every %d %d 96 30 UP' % (b + 58, e), 'every %d %d 288 2 X' % (b + 4, e)]
    if name == 'pstand':  # standing, turning and slashing
        return ['every %d %d 9 2 X' % (b, e), 'every %d %d 40 1 %s' % (b + 1, e, fwd),
                'every %d %d 40 1 %s' % (b + 21, e, back), 'every %d %d 288 2 X' % (b + 4, e),
                'every %d %d 288 20 Z' % (b + 6, e)]
    if name == 'pjump':  # jumping on the spot with the blade, a step now and then
        return ['repeat %d %d 100' % (b, e), '0 +Z', '0 tap X', '10 tap X', '20 tap X', '30 tap X', '40 -Z',
                '40 tap X', '50 tap X', '60 tap X', '70 tap X', '80 tap X', '90 tap X', 'end',
                'every %d %d 600 60 %s' % (b + 1, e, fwd), 'every %d %d 600 60 %s' % (b + 301, e, back)]
    if name == 'phome':  # on towards the nearest enemy
        return ['every %d %d 80 60 %s' % (b, e, fwd), 'every %d %d 8 2 X' % (b, e),
                'every %d %d 48 24 Z' % (b + 4, e), 'every %d %d 288 2 X' % (b + 4, e)]
    if name == 'phome_down':  # towards it, and down alone with B drops through a floor
        return ['every %d %d 80 40 %s' % (b, e, fwd), 'every %d %d 8 2 X' % (b, e),
                'every %d %d 80 30 DOWN' % (b + 45, e), 'every %d %d 80 3 Z' % (b + 55, e)]
    if name == 'phome_up':  # towards it with high jumps
        return ['every %d %d 80 60 %s' % (b, e, fwd), 'every %d %d 8 2 X' % (b, e),
                'every %d %d 48 40 UP' % (b, e), 'every %d %d 48 36 Z' % (b + 2, e),
                'every %d %d 288 2 X' % (b + 4, e)]
    raise ValueError(name)


def homing(res):
    """The patterns that head for the nearest enemy from where `res` left the player."""
    px, py = res.get('player', [0, 0])
    near = [e for e in res.get('enemies', []) if len(e) > 4]
    if not near:
        return []
    e = min(near, key=lambda e: abs(e[3] - px) + abs(e[4] - py))
    name = 'phome_down' if e[4] > py + 96 else 'phome_up' if e[4] < py - 96 else 'phome'
    return [{'pat': n, 'flip': e[3] < px, 'delay': 0} for n in dict.fromkeys([name, 'phome'])]


PATTERNS = ['p1', 'p2', 'p3', 'p4', 'p5', 'p6', 'pdown', 'pstand', 'pjump']


def window_lines(w):
    return pattern(w['pat'], w['B'] + w['delay'], w['E'], w['flip'])


def script_text(windows, quit_at):
    lines = [TITLE]
    for w in windows:
        lines += window_lines(w)
    lines.append('quit %d' % quit_at)
    return '\n'.join(lines) + '\n'


# Where a run stops at the first call of a function: the pump count then.
STOP_GDB = '''set pagination off
set confirm off
break %s
run
python
print('STOPPED_AT', int(gdb.parse_and_eval('(long)platform_pump_count()')))
end
kill
quit
'''


def run(exe, slot, text, quit_at, shots=False, stop_at=None):
    d = os.path.join(WORK, 'run%d' % slot)
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    os.symlink(os.path.join(WORK, 'data', 'resources'), os.path.join(d, 'resources'))
    with open(os.path.join(d, 'NimbConf.cnf'), 'w') as f:
        f.write('SCORE_LOG=1\n')
    keys = subprocess.run([exe], input=text, capture_output=True, text=True, check=True).stdout
    with open(os.path.join(d, 'keys.txt'), 'w') as f:
        f.write(keys)
    env = dict(os.environ, YELTWIN_HEADLESS='1', SDL_VIDEODRIVER='dummy', SDL_AUDIODRIVER='dummy',
               YELTWIN_QUIT_AFTER=str(quit_at), YELTWIN_KEYS='keys.txt')
    gdb_script = os.path.join(WORK, 'boss.gdb')
    if stop_at:
        gdb_script = os.path.join(d, 'stop.gdb')
        with open(gdb_script, 'w') as f:
            f.write(STOP_GDB % stop_at)
    r = subprocess.run(['gdb', '-q', '-batch', '-x', gdb_script, '--args', GAME] + ARGS, cwd=d, env=env,
                       capture_output=True, text=True, timeout=3600)
    res = {'enemies': [], 'player': [0, 0]}
    for line in r.stdout.splitlines():
        if line.startswith('ENEMIES'):
            res['enemies'] = [list(e) for e in eval(line[len('ENEMIES'):], {})]
        if line.startswith('PLAYER'):
            res['player'] = eval(line[len('PLAYER'):], {})
        if line.startswith('RESULT'):
            res['result'] = int(line.split()[1])
        if line.startswith('STOPPED_AT'):
            res['stopped_at'] = int(line.split()[1])
    logs = sorted(glob.glob(os.path.join(d, 'ScoreLog', '*.csv')))
    # A game that ended before the window closed: a second play began, or
    # the first ended with result 2 (over).
    res['gameover'] = len(logs) != 1 or res.get('result') == 2
    res['clear'] = os.path.exists(os.path.join(d, 'ClearLog', 'ClearLog00000.log'))
    rows = []
    if logs:
        with open(logs[0], encoding='latin-1') as f:
            rows = [l.strip().split(',') for l in f if not l.startswith('Mes')]
    # A stage's run is done once the next stage has begun.
    if STAGE and STAGE < 6 and any(r[0] == 'frame' and int(r[3]) == STAGE + 1 for r in rows):
        res['clear'] = True
    if not rows:
        res.update(stage=0, section=0, left=0, hp=0, score=0, clears=0)
        return res
    last = rows[-1]
    res.update(stage=int(last[3]), section=int(last[4]), left=int(last[7]), hp=int(last[8]), score=int(last[5]),
               clears=sum(1 for r in rows if r[0] == 'section_clear'))
    return res


def metric(r):
    if r['clear']:
        return (10 ** 9, 0, 0)
    if r['gameover']:
        return (-1, 0, 0)
    boss = [e for e in r['enemies'] if e[0] >= 17 and e[2] > 0]
    dmg = int(200 * (1 - max(0, boss[0][1]) / boss[0][2])) if boss else 0
    # Ending near an enemy counts a little: the next window may reach it.
    px, py = r.get('player', [0, 0])
    near = min([abs(e[3] - px) + abs(e[4] - py) for e in r['enemies'] if len(e) > 4] or [0])
    # So does damage dealt to enemies that are still there.
    hurt = sum(e[2] - max(0, e[1]) for e in r['enemies'] if e[0] < 17 and e[2] > 0)
    return (r['clears'], dmg,
            r['score'] - 100 * (54 - (r['left'] * 6 + r['hp'])) - 10 * min(near, 1000) + hurt // 4)


def kept_script():
    """The windows of the kept script, each with where its comment says the game stood."""
    blocks, cur = [], None
    with open(OUT) as f:
        for line in f.read().split('\n'):
            m = re.match(r'# (\d+)-(\d+): (?:stage (\d+)\.(\d+), (\d+) cleared, lives (\d+)|(done))$', line)
            if m:
                res = {'clear': True} if m.group(7) else dict(
                    zip(('stage', 'section', 'clears', 'left'), map(int, m.group(3, 4, 5, 6))), clear=False)
                cur = {'B': int(m.group(1)), 'E': int(m.group(2)), 'lines': [], 'res': res}
                blocks.append(cur)
            elif line.startswith('#') or line.startswith('quit') or line.endswith('# pictures while the stages run'):
                cur = None
            elif cur is not None and line.strip():
                cur['lines'].append(line)
    ws = []
    names = PATTERNS + ['phome', 'phome_down', 'phome_up']
    for b in blocks:
        found = [(n, f, dl) for n in names for f in (False, True) for dl in (0, 5, 13)
                 if pattern(n, b['B'] + dl, b['E'], f) == b['lines']]
        if not found:
            sys.exit('%s: the window %d-%d is no pattern of this script' % (OUT, b['B'], b['E']))
        n, f, dl = found[0]
        ws.append({'pat': n, 'flip': f, 'delay': dl, 'B': b['B'], 'E': b['E'], 'res': b['res']})
    return ws


def stands_where(res, want, keys=('stage', 'section', 'clears')):
    """The run ended where a kept window's comment says."""
    if want['clear']:
        return res['clear']
    return not res['clear'] and not res['gameover'] and all(res[k] == want[k] for k in keys)


def kept_windows(exe, before_stage):
    """The windows of the kept script that end before `before_stage`."""
    ws = []
    for w in kept_script():
        if w['res']['clear'] or w['res']['stage'] >= before_stage:
            break
        ws.append(w)
    if not ws:
        return ws
    res = run(exe, 0, script_text(ws, ws[-1]['E']), ws[-1]['E'])
    if not stands_where(res, ws[-1]['res'], ('stage', 'section', 'clears', 'left')):
        sys.exit('the kept windows no longer end where they did: %s' % res)
    ws[-1]['res'] = res
    print('kept %d windows, to pump %d' % (len(ws), ws[-1]['E']), flush=True)
    return ws


def kept_tail(exe, ws):
    """The kept windows after the one where the kept script first stood where
    ws now stands, moved to follow ws: as many as still end where their
    comments say (WORKERS runs at a time)."""
    kept = kept_script()
    here = {k: ws[-1]['res'][k] for k in ('stage', 'section', 'clears')}
    j = next((i for i, w in enumerate(kept) if not w['res']['clear'] and stands_where(dict(here, clear=False,
                                                                                          gameover=False), w['res'])), None)
    if j is None:
        return []
    shift = ws[-1]['E'] - kept[j]['E']
    tail = [dict(w, B=w['B'] + shift, E=w['E'] + shift) for w in kept[j + 1:]]
    lo, hi, last = 0, len(tail), ws[-1]['res']
    while lo < hi:
        # Galloping: the next 1, 2, 4, 8 ... windows, so that no round plays
        # much further than the tail still holds.
        points = sorted({min(hi, lo + (1 << k)) for k in range(WORKERS)})
        with cf.ThreadPoolExecutor(WORKERS) as ex:
            futures = [ex.submit(run, exe, i, script_text(ws + tail[:p], tail[p - 1]['E']), tail[p - 1]['E'])
                       for i, p in enumerate(points)]
            results = [f.result() for f in futures]
        good = [(p, r) for p, r in zip(points, results) if stands_where(r, tail[p - 1]['res'])]
        bad = [p for p, r in zip(points, results) if not stands_where(r, tail[p - 1]['res'])]
        if good:
            lo, last = good[-1]
        hi = min([p - 1 for p in bad if p > lo] + [hi])
    tail = tail[:lo]
    if tail:
        tail[-1]['res'] = last
    print('took over %d kept windows from pump %d' % (len(tail), ws[-1]['E']), flush=True)
    return tail


def search(exe):
    st = json.load(open(STATE)) if os.path.exists(STATE) else {'windows': []}
    if not st['windows'] and os.environ.get('KEEP_BEFORE_STAGE'):
        st['windows'] = kept_windows(exe, int(os.environ['KEEP_BEFORE_STAGE']))
    after = int(os.environ.get('KEEP_AFTER_STAGE', '0'))
    while True:
        ws = st['windows']
        # Each section past stage M that the search reaches anew: try the kept
        # windows from there.
        if (after and len(ws) > 1 and ws[-1]['res']['stage'] > after and
                ws[-1]['res']['clears'] > ws[-2]['res']['clears'] and
                ws[-1]['res']['clears'] not in st.setdefault('tried', [])):
            st['tried'].append(ws[-1]['res']['clears'])
            ws += kept_tail(exe, ws)
            with open(STATE, 'w') as f:
                json.dump(st, f, indent=0)
        if ws and ws[-1]['res']['clear']:
            return ws
        rng = random.Random(len(ws) * 7919 + 17)
        b = ws[-1]['E'] if ws else START
        cands = [{'pat': ws[-1]['pat'], 'flip': ws[-1]['flip'], 'delay': 0}] if ws else []
        for c in homing(ws[-1]['res']) if ws else []:
            if c not in cands:
                cands.append(c)
        pool = [(p, f, dl) for p in PATTERNS for f in (False, True) for dl in (0, 5, 13)]
        rng.shuffle(pool)
        for p, f, dl in pool:
            c = {'pat': p, 'flip': f, 'delay': dl}
            if c not in cands:
                cands.append(c)
            if len(cands) >= max(WORKERS, 4):
                break
        trials = [dict(c, B=b, E=b + WINDOW) for c in cands]
        with cf.ThreadPoolExecutor(WORKERS) as ex:
            futures = [ex.submit(run, exe, i, script_text(ws + [w], w['E']), w['E']) for i, w in enumerate(trials)]
            results = [f.result() for f in futures]
        if os.environ.get('VERBOSE'):
            for w, r in zip(trials, results):
                print('   %s%s+%d: %s player %s' % (w['pat'], ' (left first)' if w['flip'] else '', w['delay'],
                                                   metric(r), r.get('player')), flush=True)
        best = max(range(len(trials)), key=lambda i: metric(results[i]))
        w = dict(trials[best], res=results[best])
        ws.append(w)
        with open(STATE, 'w') as f:
            json.dump(st, f, indent=0)
        r = w['res']
        print('pumps %d-%d: %s%s+%d -> stage %d.%d, %d cleared, lives %d, hp %d, score %d' %
              (w['B'], w['E'], w['pat'], ' (left first)' if w['flip'] else '', w['delay'], r['stage'], r['section'],
               r['clears'], r['left'], r['hp'], r['score']), flush=True)


def clear_pump(exe, ws):
    """The first pump by which the run is done: after the all-clear log, the
    one after the pump that wrote it; else found to 50 pumps by halving."""
    if not STAGE or STAGE == 6:
        res = run(exe, 0, script_text(ws, ws[-1]['E']), ws[-1]['E'], stop_at='save_all_clear_log')
        if 'stopped_at' in res:
            return res['stopped_at'] + 1
    lo, hi = ws[-1]['B'], ws[-1]['E']
    while hi - lo > 50:
        mid = (lo + hi) // 2
        if run(exe, 0, script_text(ws, mid), mid)['clear']:
            hi = mid
        else:
            lo = mid
    return hi


def header():
    """The run's header: its options and settings, as the tests play it (the
    score log by -rs for a stage, by the settings for the whole game)."""
    if STAGE:
        return ['# options: ' + ' '.join(['-s', str(STAGE), '-si', '-st', '-rs'] + OPTIONS)]
    return ['# options:', '# settings: SCORE_LOG=1']


def emit(exe, ws):
    end = clear_pump(exe, ws) + 60
    last_play = max(w['B'] for w in ws if w['res']['stage'] == (STAGE or 6) and not w['res']['clear'])
    if STAGE:
        out = header() + ['# Stage %d from its start (%s) to its boss\'s defeat and the' % (STAGE, ' '.join(ARGS)),
               '# next stage%s. Found by scripts/search_keys.py: each block plays one' %
               (' (after stage 6: the ending and its results)' if STAGE == 6 else ''),
               '# window of pumps with one input pattern; the comment says where the',
               '# game stood at its end.']
    else:
        out = header() + ['# The whole game from the title, with no options: the configuration page',
               '# sets EASY and nine lives, then every stage with its intermission, the',
               '# ending and the results. Found by scripts/search_keys.py: each block',
               '# plays one window of pumps with one input pattern; the comment says where',
               '# the game stood at its end.', TITLE.rstrip()]
    for w in ws:
        r = w['res']
        where = 'done' if r['clear'] else 'stage %d.%d, %d cleared, lives %d' % (
            r['stage'], r['section'], r['clears'], r['left'])
        out.append('# %d-%d: %s' % (w['B'], w['E'], where))
        out += window_lines(w)
    step = 10000 if not STAGE else 4000
    out.append('every %d %d %d 1 S        # pictures while the stages run' % (step, last_play, step))
    out.append('quit %d' % end)
    with open(OUT, 'w') as f:
        f.write('\n'.join(out) + '\n')
    print('wrote %s (quit at %d)' % (OUT, end))


def main():
    exe = prepare()
    ws = search(exe)
    emit(exe, ws)


if __name__ == '__main__':
    main()
