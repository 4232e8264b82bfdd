"""Errors of a table."""


class TableError(Exception):
    pass
