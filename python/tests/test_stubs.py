"""The type stubs name what the module has, and everything public has a docstring."""

import ast
import pathlib

import rovodivur
from rovodivur import _rovodivur


def stub_names():
    tree = ast.parse(pathlib.Path(_rovodivur.__file__).with_name("_rovodivur.pyi").read_text())
    names = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            names[node.name] = {n.name for n in node.body if isinstance(n, ast.FunctionDef)}
            names[node.name] |= {n.target.id for n in node.body if isinstance(n, ast.AnnAssign)}
        elif isinstance(node, ast.FunctionDef):
            names[node.name] = None
    return names


def public(obj):
    return {n for n in vars(obj) if not n.startswith("_")}


def test_stubs_match_the_module():
    stubs = stub_names()
    assert set(stubs) == set(rovodivur.__all__)
    for name, members in stubs.items():
        if members is None:
            continue
        runtime = public(getattr(rovodivur, name))
        assert runtime <= members, (name, runtime - members)
        assert {n for n in members if not n.startswith("_")} <= runtime | {"offset"}, name


def test_everything_public_is_documented():
    for name in rovodivur.__all__:
        obj = getattr(rovodivur, name)
        assert obj.__doc__, name
        if isinstance(obj, type) and not issubclass(obj, Exception):
            for member in public(obj):
                assert getattr(obj, member).__doc__, f"{name}.{member}"
