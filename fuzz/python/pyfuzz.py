#!/usr/bin/env python3
"""Random calls on the Python modules TambleCore, Veldrun_d and _Veldrun_d.

Each batch is a script of random statements (make objects, drop them, flip
thisown, index, slice, iterate, read and write fields, call every function
and method with arguments of any kind), generated from a seed and run in its
own interpreter with a timeout. Python exceptions are expected answers; an
interpreter that dies of a signal, reports a sanitizer error or hangs is a
finding: its script is shrunk (delta debugging over the statements) to a
small reproducer written to the output folder.

    pyfuzz.py --build build-asan --seconds 60 --jobs 2 --out fuzz-findings

Every call shape is in: the ones that once crashed (deleted or unowned
objects used again, iterator steps, slices past the end, None in sequences,
entries) are mended and stay in so that they stay mended.
"""

import argparse
import json
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

VARIABLES = 10

# Runs in the child before the statements: the modules, helpers and the
# variables the statements share.
PREAMBLE = """\
import gc
import TambleCore as T
import Veldrun_d as V
import _Veldrun_d as W
def _call(o, k, *args):
    # The k-th public method of the object's class.
    names = sorted(n for n in dir(type(o)) if callable(getattr(type(o), n, None))
                   and (not n.startswith('_') or n in ('__getitem__', '__setitem__', '__delitem__', '__len__',
                                                       '__iter__', '__next__', '__bool__', '__getslice__',
                                                       '__setslice__', '__delslice__', '__add__', '__sub__',
                                                       '__eq__', '__ne__', '__contains__', '__reversed__')))
    if not names:
        return None
    name = names[k % len(names)]
    return getattr(o, name)(*args)


def _w(name, *args):
    # A function of _Veldrun_d; its first argument is the receiver.
    return getattr(W, name)(*args)


{variables} = {nones}
"""

STATEMENT = "try:\n    {}\nexcept Exception:\n    pass\n"

# Asks a child what the modules hold, so that calls name real functions.
INTROSPECT = """\
import json, TambleCore as T, Veldrun_d as V, _Veldrun_d as W
def classes(m):
    return sorted(n for n in dir(m) if isinstance(getattr(m, n), type) and not n.startswith('_'))
def functions(m):
    return sorted(n for n in dir(m) if callable(getattr(m, n)) and not isinstance(getattr(m, n), type)
                  and not n.startswith('__'))
r = T.Registry()
fields = set()
for key in r.models():
    entries = T.EntryVector()
    r.make(key).extractEntriesTo(entries)
    fields.update(k for k, _ in entries)
print(json.dumps({'T': classes(T), 'V': classes(V), 'W': functions(W), 'TF': functions(T),
                  'models': list(r.models()), 'statics': list(r.staticMethods()), 'fields': sorted(fields)}))
"""


class Generator:
    """Random statements over the variables v0..v9."""

    def __init__(self, api, rng):
        self.api = api
        self.rng = rng
        self.w_functions = list(api['W'])

    def var(self):
        return f"v{self.rng.randrange(VARIABLES)}"

    def name(self):
        return self.rng.choice(self.api['fields'] + ['', 'x', 'value', 'target', 'this', 'ä\0', 'a' * 300])

    def literal(self):
        # No size between what memory holds and what a vector may hold: the
        # sanitizer's operator new aborts where the plain one would throw.
        r = self.rng
        return r.choice(['None', '0', '1', '-1', '2', '3', '1.5', "float('nan')", '-0.0', '2**63',
                         '-(2**63)', '2**64', "'x'", "''", "'value'", "b'x'", '[]', '()', 'object()', 'True',
                         'T.Any()', 'T.Any(1.5)', "T.Any('s')", 'T.Object()', 'slice(0, 1)', repr(self.name())])

    def arg(self, depth=0):
        r = self.rng
        choice = r.randrange(10 if depth < 2 else 6)
        if choice < 3:
            return self.var()
        if choice < 6:
            return self.literal()
        if choice < 7:
            return f"T.Any({self.arg(depth + 1)})"
        if choice < 8:
            return f"{self.var()}.this"
        items = [self.arg(depth + 1) for _ in range(r.randrange(4))]
        return f"[{', '.join(items)}]" if choice < 9 else f"({''.join(item + ', ' for item in items)})"

    def args(self, most=3):
        return ', '.join(self.arg() for _ in range(self.rng.randrange(most + 1)))

    def index(self):
        return self.rng.choice(['0', '1', '-1', '2', '-2', '5', '-5', '2**63', 'None'])

    def statement(self):
        r, v, k = self.rng, self.var(), self.var()
        choice = r.randrange(30)
        if choice < 3:
            return f"{k} = V.{r.choice(self.api['V'])}({self.args(2)})"
        if choice < 5:
            return f"{k} = T.{r.choice(self.api['T'] + self.api['TF'])}({self.args(2)})"
        if choice < 6:
            return f"{k} = T.Registry().make({r.choice(self.api['models'])!r})"
        if choice < 7:
            return f"{k} = T.Registry().callStatic({r.choice(self.api['statics'])!r}, {self.arg()})"
        if choice < 11:
            args = self.args()
            return f"{k} = _w({r.choice(self.w_functions)!r}{', ' if args else ''}{args})"
        if choice < 15:
            return f"{k} = _call({v}, {r.randrange(1000)}, {self.args()})"
        if choice < 16:
            return f"{v} = None"
        if choice < 17:
            return f"{v}.thisown = {r.choice(['True', 'False', '0', '1'])}"
        if choice < 18:
            return f"{k} = {v}[{self.index()}]"
        if choice < 19:
            return f"{v}[{self.index()}] = {self.arg()}"
        if choice < 20:
            return f"del {v}[{self.index()}]"
        if choice < 21:
            step = r.choice(['', ':1', ':-1', ':2', ':-2', ':0'])
            return f"{k} = {v}[{self.index()}:{self.index()}{step}]"
        if choice < 22:
            return f"{v}[{self.index()}:{self.index()}] = {self.arg()}"
        if choice < 23:
            return r.choice([f"{k} = list({v})", f"{k} = iter({v})", f"{k} = next({v})", f"{k} = len({v})",
                             f"{k} = repr({v})", f"{k} = bool({v})", f"{k} = {v} == {self.var()}",
                             f"{k} = {v}.value()", f"{k} = {v} + {self.arg()}", f"{k} = {v} - {self.arg()}",
                             f"{k} = {self.arg()} in {v}", f"{k} = list(reversed({v}))"])
        if choice < 25:
            return f"{v}.setDynamic({self.name()!r}, {r.choice(['T.Any(', '('])}{self.arg()}))"
        if choice < 27:
            return f"{k} = {v}.getDynamic({self.name()!r})"
        if choice < 28:
            return f"{k} = {v}.callDynamic({self.name()!r}, [{self.args()}])"
        if choice < 29:
            return r.choice(["gc.collect()", f"{v}.triggerOnInit()", f"{k} = {v}.getValues()"])
        # A delete of what may be used later, owned or not, through any class's delete function.
        return f"W.delete_{r.choice(self.api['V'])}({v})"


def script(statements):
    variables = ', '.join(f"v{i}" for i in range(VARIABLES))
    nones = ', '.join('None' for _ in range(VARIABLES))
    body = ''.join(STATEMENT.format(s) for s in statements)
    return PREAMBLE.format(variables=variables, nones=nones) + body


class Runner:
    """Runs scripts in fresh interpreters set up for the build."""

    def __init__(self, build, timeout):
        self.timeout = timeout
        self.env = dict(os.environ)
        self.env['PYTHONPATH'] = os.path.join(build, 'python')
        self.env['PYTHONDONTWRITEBYTECODE'] = '1'
        cache = open(os.path.join(build, 'CMakeCache.txt')).read()
        if re.search(r'^TAMBLE_SANITIZE:BOOL=ON$', cache, re.M):
            compiler = re.search(r'^CMAKE_CXX_COMPILER:\w+=(.*)$', cache, re.M).group(1)
            libs = [subprocess.run([compiler, f'-print-file-name={lib}'], capture_output=True, text=True).stdout.strip()
                    for lib in ('libasan.so', 'libstdc++.so')]
            self.env['LD_PRELOAD'] = ':'.join(libs)
            # The interpreter keeps memory until exit; a huge size must fail
            # as MemoryError instead of taking the machine's memory.
            self.env['ASAN_OPTIONS'] = ('detect_leaks=0:allocator_may_return_null=1:max_allocation_size_mb=512:'
                                        'abort_on_error=1:handle_abort=0')
            self.env['UBSAN_OPTIONS'] = 'print_stacktrace=1:halt_on_error=1:abort_on_error=1'

    def run(self, text):
        """None when the script ran clean, else (kind, signature, output)."""
        with tempfile.NamedTemporaryFile('w', suffix='.py', delete=False) as f:
            f.write(text)
            path = f.name
        try:
            proc = subprocess.Popen([sys.executable, path], env=self.env, stdout=subprocess.PIPE,
                                    stderr=subprocess.PIPE, start_new_session=True)
            try:
                out, err = proc.communicate(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                out, err = proc.communicate()
                return 'hang', 'hang', err.decode(errors='replace')
        finally:
            os.unlink(path)
        err = err.decode(errors='replace')
        report = re.search(r'^SUMMARY: \w+Sanitizer: (\S+)', err, re.M) or re.search(r'runtime error: (.*)', err)
        if proc.returncode == 0 and not report:
            return None
        kind = (f"signal {signal.Signals(-proc.returncode).name}" if proc.returncode < 0
                else f"exit {proc.returncode}")
        # The same fault while shrinking: the sanitizer's verdict, else how the interpreter ended.
        signature = report.group(1) if report else kind
        return kind, signature, err


def shrink(runner, statements, signature, seconds):
    """Delta debugging: a smallest list of statements found in time that still fails the same way."""
    deadline = time.monotonic() + seconds
    granularity = 2
    while len(statements) >= 2 and time.monotonic() < deadline:
        size = max(1, len(statements) // granularity)
        chunks = [statements[i:i + size] for i in range(0, len(statements), size)]
        reduced = False
        for i in range(len(chunks)):
            candidate = [s for j, c in enumerate(chunks) if j != i for s in c]
            found = runner.run(script(candidate))
            if found and found[1] == signature:
                statements = candidate
                granularity = max(granularity - 1, 2)
                reduced = True
                break
            if time.monotonic() >= deadline:
                break
        if not reduced:
            if granularity >= len(statements):
                break
            granularity = min(granularity * 2, len(statements))
    return statements


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', required=True, help='build folder holding python/ (the sanitizer build is best)')
    parser.add_argument('--seconds', type=float, default=60)
    parser.add_argument('--jobs', type=int, default=2)
    parser.add_argument('--seed', type=int, default=None, help='first batch seed (default: from the clock)')
    parser.add_argument('--statements', type=int, default=80, help='statements per batch')
    parser.add_argument('--timeout', type=float, default=30, help='seconds a batch may take before it is a hang')
    parser.add_argument('--out', default='fuzz-findings', help='folder for reproducers')
    parser.add_argument('--shrink-seconds', type=float, default=120, help='time spent shrinking one failure')
    parser.add_argument('--replay', help='run one reproducer script and report how it ends')
    options = parser.parse_args()

    runner = Runner(os.path.abspath(options.build), options.timeout)
    if options.replay:
        found = runner.run(open(options.replay).read())
        print('clean' if not found else f"{found[0]}: {found[1]}\n{found[2]}")
        return 0 if not found else 1

    api = subprocess.run([sys.executable, '-c', INTROSPECT], env=runner.env, capture_output=True, text=True)
    if api.returncode != 0:
        print(api.stderr, file=sys.stderr)
        return 2
    api = json.loads(api.stdout)

    first = options.seed if options.seed is not None else int(time.time())
    deadline = time.monotonic() + options.seconds

    def batch(seed):
        rng = random.Random(seed)
        generator = Generator(api, rng)
        statements = [generator.statement() for _ in range(options.statements)]
        return seed, statements, runner.run(script(statements))

    findings = []
    batches = 0
    with ThreadPoolExecutor(options.jobs) as pool:
        seed = first
        pending = set()
        while time.monotonic() < deadline or pending:
            while time.monotonic() < deadline and len(pending) < options.jobs:
                pending.add(pool.submit(batch, seed))
                seed += 1
            done = next(iter(f for f in pending if f.done()), None)
            if done is None:
                time.sleep(0.05)
                continue
            pending.discard(done)
            batches += 1
            s, statements, found = done.result()
            if found:
                findings.append((s, statements, found))
                print(f"pyfuzz: seed {s}: {found[0]} ({found[1]})", flush=True)
    print(f"pyfuzz: {batches} batches of {options.statements} statements (seeds {first}..{first + batches - 1}), "
          f"{len(findings)} failing", flush=True)

    if findings:
        os.makedirs(options.out, exist_ok=True)
    # One reproducer per kind of failure, the first batch that showed it.
    first_of = {}
    for finding in findings:
        first_of.setdefault(finding[2][1], finding)
    for s, statements, (kind, signature, output) in first_of.values():
        same = sum(1 for f in findings if f[2][1] == signature)
        small = shrink(runner, statements, signature, seconds=options.shrink_seconds)
        path = os.path.join(options.out, f"crash-{s}.py")
        with open(path, 'w') as f:
            f.write(f"# pyfuzz seed {s}: {kind} ({signature}); replay with pyfuzz.py --build <dir> --replay {path}\n")
            f.write(script(small))
        with open(path[:-3] + '.log', 'w') as f:
            f.write(output)
        print(f"pyfuzz: seed {s}: {kind} ({signature}) in {same} batches, {len(statements)} -> {len(small)} "
              f"statements: {path}")
    return 1 if findings else 0


if __name__ == '__main__':
    sys.exit(main())
