"""The command line: read the tables, check the bundle, write what was asked for."""

import argparse
import os
import sys

from .emit_cpp import emit_bundle, emit_forward, emit_header, outputs
from .emit_swig import emit_swig
from .model import Model
from .names import TableError
from .table import parse_table



def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(tmp, path)


def generate(bundle, model, out_dir):
    files = {f"include/{bundle.name}/{bundle.name}Forward.h": emit_forward(bundle),
             "bundle.cpp": emit_bundle(model, bundle)}
    for cls in bundle.classes:
        files[f"include/{bundle.name}/{cls.name}.h"] = emit_header(model, bundle, cls)
    for relative, text in files.items():
        write_if_changed(os.path.join(out_dir, relative), text)


def main(argv):
    parser = argparse.ArgumentParser(description="Generates a bundle's model classes from its table.")
    parser.add_argument("table")
    parser.add_argument("--with", dest="others", action="append", default=[], metavar="TABLE",
                        help="table of a bundle whose classes this one names")
    parser.add_argument("--out", help="output folder")
    parser.add_argument("--list", action="store_true", help="print the output files and stop")
    parser.add_argument("--swig", metavar="FILE", help="write the SWIG declarations of the bundle to FILE")
    parser.add_argument("--stamp", help="file to touch after a successful run")
    args = parser.parse_args(argv)
    try:
        bundle = parse_table(args.table)
        others = [parse_table(path) for path in args.others]
        model = Model([bundle] + [o for o in others if o.name != bundle.name])
        model.validate(bundle)
    except (TableError, OSError) as error:
        print(f"tamble_gen: {error}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(outputs(bundle)))
        return 0
    if args.swig:
        write_if_changed(args.swig, emit_swig(bundle))
        return 0
    if not args.out:
        parser.error("--out is required unless --list is given")
    generate(bundle, model, args.out)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as stamp:
            stamp.write("\n")
    return 0
