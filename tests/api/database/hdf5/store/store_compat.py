"""The project file format, checked with h5py as an independent writer and reader.

usage: store_compat.py <store_compat executable> <work folder>

1. h5py writes a small project in the layout, with h5py's own conventions; the store opens it
   (`store_compat dump`) and must read back every value, measurements and markers included; then
   the store adds a unit, a capture specification, a diagram, a route, a field, a route
   connection, a marker and a set and writes a picture (`store_compat extend`), and h5py checks
   the identifiers, counters, keys, types and the picture; last h5py adds sets whose entries
   point to a capture specification, to a missing measurement and to a point, and the store
   reads them.
2. The store writes a project from a description of options (`store_compat write`); h5py checks
   every group, attribute name, stored type, shape and value against the layout tables below.
"""

import hashlib
import json
import math
import os
import re
import subprocess
import sys

import h5py
import numpy as np

failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def f32(value):
    return float(np.float32(value))


# ---------------------------------------------------------------------------------------------
# 1. A project written by h5py

TEXT = h5py.string_dtype("utf-8")


def bools(*values):
    return np.array(values, dtype=np.bool_)


def spec_attributes(pellix_id, name, locked, capt_type):
    return {
        "pellix_id": np.uint16(pellix_id),
        "name": name,
        "description": "описание " + name,
        "locked": np.bool_(locked),
        "last_change_datetime": "2025-03-07T14:05:09.999999",
        "capt_type": np.uint8(capt_type),
        "capt_units_type": np.uint8(1),
        "capt_range_type": np.uint8(3),
        "capt_resolution_type": np.uint8(2),
        "capt_parameters": np.array([100.0, 10000.0, 0.1], dtype=np.float32),
        "capt_temp_surface_type": np.uint8(0),
        "average_type": np.uint8(1),
        "average_count": np.uint16(16),
        "min_valid_value": np.float32(0.1),
        "min_valid_enabled": np.bool_(True),
        "max_valid_value": np.float32(25.5),
        "max_valid_enabled": np.bool_(False),
        "alert_type": np.uint8(2),
        "alert_levels": np.array([1.0, 2.5, 4.0, 0.3], dtype=np.float32),
        "alert_levels_enabled": bools(True, True, False, True),
        "alert_relative_levels": np.array([0.2, 0.4], dtype=np.float32),
        "alert_relative_levels_enabled": bools(False, True),
        # Replaced by the status setter: a plain integer, so signed 64-bit.
        "alert_status": 3,
    }


def point_attributes(pellix_id, name, spec_counter):
    return {
        "pellix_id": np.uint16(pellix_id),
        "last_change_datetime": "2024-03-05T14:07:09",
        "channel_id": np.uint8(1),
        "name": name,
        "description": "",
        "measure_type": np.uint8(4),
        "direction": np.uint8(2),
        "custom_units": "°C",
        "spec_index_counter": spec_counter,
    }


def measurement_attributes(name, datetime, scalars, alert_status, reliable=True, complex_array=None):
    attributes = {
        "name": name,
        "description": "описание " + name,
        "datetime": datetime,
        "scalar_data": np.array(scalars, dtype=np.float32),
        "capt_temp_surface_type": np.uint8(0),
        "capt_type": np.uint8(5),
        "capt_units_type": np.uint8(1),
        "capt_range_type": np.uint8(3),
        "capt_resolution_type": np.uint8(2),
        "capt_parameters": np.array([10.0, 2000.0, 0.5], dtype=np.float32),
        "rpm": np.float32(1480.5),
        "reliability_status": np.bool_(reliable),
        "parameters_validity_status": np.bool_(True),
        "alert_status": alert_status,
    }
    if complex_array is not None:
        attributes["complex_array"] = np.bool_(complex_array)
    return attributes


NAN = float("nan")
# Measurements by data key: attributes, array (none for an empty "DATASET"), markers by key
# (position, name, description).
H5PY_MEASUREMENTS = {
    "250307_140509_17": (measurement_attributes("пустое", "2025-03-07T14:05:09", [1.5, NAN, 2.0, 0.0, 0.1, 0.2],
                                                np.uint8(2), complex_array=False),
                         None, {"0": (12.5, "M1", "первый"), "2": (3.0, "Подшипник", "a\nb")}),
    # Without "complex_array": read as real. A six-digit fraction of a second.
    "250308_090000_3": (measurement_attributes("real", "2025-03-08T09:00:00.250000", [4.0] * 6, np.uint8(0)),
                        np.array([0.5, -1.25, 3.0, 1e-300]), {}),
    # An alert status replaced by the setter: signed 64-bit.
    "250308_100000_4": (measurement_attributes("complex", "2025-03-08T10:00:00", [30.0, 1, 1, 1, 1, 1], 4,
                                               reliable=False, complex_array=True),
                        # The exact angles 0, 90, 180, 270, then computed ones, -0 (read as 0) and
                        # the wrap of a tiny negative angle to 360.
                        np.array([[1.0, 0.0, -1.0, 0.0, 3.0, 1.0, 1.0, 1.0],
                                  [0.0, 1.0, 0.0, -1.0, 4.0, -1.0, -0.0, -1e-300]]), {}),
}
H5PY_DATABASE_MEASUREMENTS = {
    "250301_000000_1": (measurement_attributes("db", "2025-03-01T00:00:00", [7.0] * 6, np.uint8(0),
                                               complex_array=False), np.array([7.0]), {}),
}
SPEC_0 = "/DATABASES/0/UNITS/0/POINTS/0/SPECS/0"


def write_measurements(data, measurements):
    for key, (attributes, array, markers) in measurements.items():
        measurement = data.create_group(key)
        write_attributes(measurement, attributes)
        measurement.create_dataset("DATASET", data=h5py.Empty("f4") if array is None else array)
        group = measurement.create_group("MARKERS")
        for marker_key, (position, name, description) in markers.items():
            marker = group.create_dataset(marker_key, data=h5py.Empty("f4"))
            marker.attrs["type"] = 0
            marker.attrs["position"] = position
            write_attributes(marker, {"name": name, "description": description})


def write_h5py_sets(path):
    """Sets "1" and "2" beside the store's "0": entries in the order 0, 1, 2, 10."""
    with h5py.File(path, "r+") as f:
        spec = f[SPEC_0]
        other = f["DATABASES/0/UNITS/0/POINTS/1/SPECS/0"]
        point = f["DATABASES/0/UNITS/0/POINTS/0"]
        first = f["SETS"].create_group("1")
        write_attributes(first, {"set_type": 0, "name": "Сравнение", "edit_datetime": "2025-03-09T10:11:12"})
        entries = {
            "0": {"spec": spec.ref, "data_type": 0, "data_index": "250308_090000_3", "pen_color": "#ff0000",
                  "pen_width": 2, "pen_style": 3, "symbol": "o", "symbol_size": 5},
            "1": {"spec": spec.ref, "data_type": 1,
                  "data_indices": np.array(["250308_100000_4", "250307_140509_17"], dtype=TEXT),
                  "pen_color": "blue", "pen_width": 1, "pen_style": 1, "symbol": "", "symbol_size": 0},
            # The measurement is not under that capture specification: kept, the set marked.
            "2": {"spec": other.ref, "data_type": 0, "data_index": "250308_090000_3", "pen_color": "green",
                  "pen_width": 1, "pen_style": 2, "symbol": "s", "symbol_size": 3},
            # A point is no capture specification: left out, the set marked.
            "10": {"spec": point.ref, "data_type": 0, "data_index": "250308_090000_3", "pen_color": "red",
                   "pen_width": 1, "pen_style": 1, "symbol": "", "symbol_size": 0},
        }
        data = first.create_group("DATA")
        for name, attributes in entries.items():
            write_attributes(data.create_dataset(name, data=h5py.Empty("f4")), attributes)
        first.create_group("MARKERS")
        # Without a name, its time with a fraction.
        second = f["SETS"].create_group("2")
        write_attributes(second, {"set_type": 1, "edit_datetime": "2025-03-09T10:11:12.5"})
        second.create_group("DATA")
        second.create_group("MARKERS")


def expected_sets():
    def curve(spec, data_type, pen_color, pen_width, pen_style, symbol, symbol_size, keys):
        result = {"spec": spec, "data_type": data_type, "pen_color": pen_color, "pen_width": pen_width,
                  "pen_style": pen_style, "symbol": symbol, "symbol_size": symbol_size}
        result["data_index" if data_type == 0 else "data_indices"] = keys
        return result

    return {
        "1": {"name": "Сравнение", "set_type": 0, "datetime": "2025-03-09T10:11:12.000", "error": True, "data": [
            curve(SPEC_0, 0, "#ff0000", 2, 3, "o", 5, "250308_090000_3"),
            curve(SPEC_0, 1, "blue", 1, 1, "", 0, ["250308_100000_4", "250307_140509_17"]),
            curve("/DATABASES/0/UNITS/0/POINTS/1/SPECS/0", 0, "green", 1, 2, "s", 3, "250308_090000_3"),
        ]},
        "2": {"name": None, "set_type": 1, "datetime": "2025-03-09T10:11:12.500", "error": False, "data": []},
    }


# Units named "0", "10" and "2" so that the listing order shows; counters replaced before, so
# signed 64-bit.
H5PY_UNITS = {
    "0": {"pellix_id": np.uint16(4), "name": "Насос", "description": "Насос №1 — подшипник",
          "last_change_datetime": "2025-03-07T14:05:09.123456", "stationary_time": np.uint16(3),
          "point_index_counter": 2, "diagram_index_counter": np.uint16(0), "route_index_counter": np.uint16(0)},
    "10": {"pellix_id": np.uint16(1), "name": "Вентилятор", "description": "",
           "last_change_datetime": "2025-01-01T00:00:00", "stationary_time": np.uint16(100),
           "point_index_counter": np.uint16(0), "diagram_index_counter": np.uint16(0),
           "route_index_counter": np.uint16(0)},
    "2": {"pellix_id": np.uint16(2), "name": "", "description": "",
          "last_change_datetime": "2025-01-01T00:00:00.5", "stationary_time": np.uint16(0),
          "point_index_counter": np.uint16(0), "diagram_index_counter": np.uint16(0),
          "route_index_counter": np.uint16(0)},
}
H5PY_DATABASE = {
    "glid": np.uint64(2**63 + 5),
    "device_type": np.uint8(1),
    "name": "Цех №1",
    "collector_units_types": np.array([1, 0, 2, 1, 1, 1, 1], dtype=np.uint8),
    "collector_zero_db_levels": np.array([0.0003, 5e-05, 1.0, 0.0, 1.0, 1.0, 1.0], dtype=np.float32),
    "unit_index_counter": 5,
}


PICTURE_SHAPE = (377, 496, 3)


def picture(seed):
    """A picture of the diagram size whose values follow a pattern of `seed` (as the store's
    side makes it)."""
    return ((np.arange(377 * 496 * 3, dtype=np.int64) * 7 + seed) % 251).astype(np.uint8).reshape(PICTURE_SHAPE)


def md5(array):
    return hashlib.md5(np.ascontiguousarray(array, dtype=np.uint8).tobytes()).hexdigest()


H5PY_DIAGRAM = {"pellix_id": np.uint16(3), "last_change_datetime": "2025-03-07T14:05:09.5", "name": "Схема",
                "description": "вид сбоку", "field_index_counter": np.uint16(0)}
# Fields by member name: the point they place and their four positions.
H5PY_FIELDS = {"0": (1, (495, 376, 0, 1)), "1": (0, (10, 20, 30, 40))}
H5PY_ROUTE = {"pellix_id": np.uint16(2), "last_change_datetime": "2025-01-01T00:00:00", "name": "Обход",
              "description": ""}
# Connections by member name: identifier, (point, specification) and order index (None: absent).
H5PY_CONNECTIONS = {"0": (1, (1, 1), 0), "1": (3, (0, 0), None), "10": (4, (1, 0), 65535)}


def write_attributes(obj, attributes):
    for name, value in attributes.items():
        if isinstance(value, str):
            obj.attrs.create(name, value, dtype=TEXT)
        else:
            obj.attrs[name] = value


def write_h5py_project(path):
    with h5py.File(path, "w") as f:
        f.attrs["project_version"] = 1
        # No "SETS": opening adds it.
        database = f.create_group("DATABASES/0")
        write_attributes(database, H5PY_DATABASE)
        write_measurements(database.create_group("DATA"), H5PY_DATABASE_MEASUREMENTS)
        units = database.create_group("UNITS")
        for name, attributes in H5PY_UNITS.items():
            unit = units.create_group(name)
            write_attributes(unit, attributes)
            for group in ("POINTS", "DIAGRAMS", "ROUTES"):
                unit.create_group(group)
        points = units["0"]["POINTS"]
        first = points.create_group("0")
        write_attributes(first, point_attributes(0, "p0", np.uint16(1)))
        second = points.create_group("1")
        write_attributes(second, point_attributes(1, "p1", 2))
        for point in (first, second):
            point.attrs["sync_point_id"] = f.ref
            point.create_group("SPECS")
            point.create_group("SPEC_LINKS")
        spec = first["SPECS"].create_group("0")
        write_attributes(spec, spec_attributes(0, "s0", True, 5))
        write_measurements(spec.create_group("DATA"), H5PY_MEASUREMENTS)
        for number in (0, 1):
            other = second["SPECS"].create_group(str(number))
            write_attributes(other, spec_attributes(number, "s" + str(number), False, 1))
            other.create_group("DATA")
        link = second["SPEC_LINKS"].create_group("0")
        link.attrs["pellix_id"] = np.uint16(3)
        link.attrs["linked_spec_id"] = spec.ref

        diagram = units["0"]["DIAGRAMS"].create_group("0")
        write_attributes(diagram, H5PY_DIAGRAM)
        diagram.create_dataset("image", data=picture(1))
        fields = diagram.create_group("FIELDS")
        for name, (point, (point_x, point_y, field_x, field_y)) in H5PY_FIELDS.items():
            field = fields.create_dataset(name, data=h5py.Empty("f4"))
            field.attrs["point_id"] = points[str(point)].ref
            for key, value in zip(("point_x", "point_y", "field_x", "field_y"), (point_x, point_y, field_x, field_y)):
                field.attrs[key] = np.uint16(value)
        route = units["0"]["ROUTES"].create_group("0")
        write_attributes(route, H5PY_ROUTE)
        connections = route.create_group("CONNECTIONS")
        for name, (pellix_id, (point, number), order_index) in H5PY_CONNECTIONS.items():
            connection = connections.create_dataset(name, data=h5py.Empty("f4"))
            connection.attrs["pellix_id"] = np.uint16(pellix_id)
            connection.attrs["spec_id"] = points[str(point)]["SPECS"][str(number)].ref
            if order_index is not None:
                connection.attrs["order_index"] = np.uint16(order_index)


def stored(value):
    """What the store hands out for a value written by h5py."""
    if isinstance(value, str):
        match = re.fullmatch(r"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.(\d+))?", value)
        if match:
            return match.group(1) + "." + ((match.group(2) or "") + "000")[:3]
        return value
    array = np.asarray(value)
    if array.dtype == np.float32:
        return [float(v) for v in array.tolist()] if array.ndim else float(array)
    return array.tolist()


def expected_measurements(measurements, with_status):
    result = {}
    for key, (attributes, array, markers) in measurements.items():
        got = {name: stored(attributes[name]) for name in (
            "name", "description", "datetime", "capt_type", "capt_units_type", "capt_range_type",
            "capt_resolution_type", "capt_temp_surface_type", "capt_parameters", "rpm")}
        got["scalar_data"] = [None if np.isnan(v) else float(v) for v in attributes["scalar_data"]]
        data = pha = None
        if array is not None and attributes.get("complex_array"):
            values = array[0] + 1j * array[1]
            angles = np.angle(values, deg=True)
            data = [Near(v) for v in np.abs(values).tolist()]
            pha = [Exact(v) if v in EXACT_ANGLES else Near(v)
                   for v in np.where(angles < 0, angles + 360, angles + 0.0).tolist()]
        elif array is not None:
            data = array.tolist()
        got.update(size=None if data is None else len(data), exists=data is not None, data=data, pha=pha)
        if with_status:
            got.update(reliability_status=bool(attributes["reliability_status"]), parameters_validity_status=True,
                       alert_status=int(attributes["alert_status"]),
                       markers={k: {"position": p, "type": 0, "name": n, "description": d}
                                for k, (p, n, d) in markers.items()})
        result[key] = got
    return result


def number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def load_dump(text):
    """The store's JSON, with "-0" read as the float -0.0 so that the sign of zero shows."""
    return json.loads(text, parse_int=lambda t: -0.0 if t == "-0" else int(t))


class Near:
    """A computed value (a magnitude or a phase): vectorised and scalar libraries may differ in
    the last place, so it matches within a few units in the last place."""
    ULPS = 4

    def __init__(self, value):
        self.value = value

    def matches(self, got):
        return number(got) and abs(got - self.value) <= self.ULPS * np.spacing(abs(self.value))

    def __repr__(self):
        return "%r (within %d ulps)" % (self.value, self.ULPS)


class Exact:
    """An exact angle: equal, with the sign of zero."""

    def __init__(self, value):
        self.value = value

    def matches(self, got):
        return number(got) and got == self.value and math.copysign(1, got) == math.copysign(1, self.value)

    def __repr__(self):
        return repr(self.value)


EXACT_ANGLES = (0.0, 90.0, 180.0, 270.0, 360.0)


def expected_dump():
    spec_path = SPEC_0
    link_path = "/DATABASES/0/UNITS/0/POINTS/1/SPEC_LINKS/0"

    def spec(number, point, data_count, link):
        attributes = spec_attributes(number, "s" + str(number), point == 0, 5 if point == 0 else 1)
        result = {name: stored(value) for name, value in attributes.items()}
        result.update(group="/DATABASES/0/UNITS/0/POINTS/%d/SPECS/%d" % (point, number),
                      data_count=data_count, spec_link=link,
                      measurements=expected_measurements(H5PY_MEASUREMENTS, True) if data_count else {})
        return result

    def point(number, specs, links):
        attributes = point_attributes(number, "p" + str(number), 0)
        del attributes["spec_index_counter"]
        result = {name: stored(value) for name, value in attributes.items()}
        result.update(group="/DATABASES/0/UNITS/0/POINTS/%d" % number, sync_point=None, specs=specs,
                      spec_links=links)
        return result

    def unit(name, points, diagrams=(), routes=()):
        attributes = dict(H5PY_UNITS[name])
        for counter in ("point_index_counter", "diagram_index_counter", "route_index_counter"):
            del attributes[counter]
        result = {key: stored(value) for key, value in attributes.items()}
        result.update(group="/DATABASES/0/UNITS/" + name, points=points, diagrams=list(diagrams),
                      routes=list(routes))
        return result

    unit_path = "/DATABASES/0/UNITS/0"
    diagram = {name: stored(value) for name, value in H5PY_DIAGRAM.items() if name != "field_index_counter"}
    diagram.update(group=unit_path + "/DIAGRAMS/0", image_md5=md5(picture(1)), fields=[
        {"group": unit_path + "/DIAGRAMS/0/FIELDS/" + name, "point": unit_path + "/POINTS/%d" % point,
         "point_x": positions[0], "point_y": positions[1], "field_x": positions[2], "field_y": positions[3]}
        for name, (point, positions) in H5PY_FIELDS.items()])
    route = {name: stored(value) for name, value in H5PY_ROUTE.items()}
    route.update(group=unit_path + "/ROUTES/0", connections=[
        {"group": unit_path + "/ROUTES/0/CONNECTIONS/" + name, "pellix_id": pellix_id,
         "spec": unit_path + "/POINTS/%d/SPECS/%d" % spec, "order_index": order_index}
        for name, (pellix_id, spec, order_index) in H5PY_CONNECTIONS.items()])

    first_unit_points = [
        point(0, [spec(0, 0, len(H5PY_MEASUREMENTS), link_path)], []),
        point(1, [spec(0, 1, 0, None), spec(1, 1, 0, None)],
              [{"group": link_path, "pellix_id": 3, "linked_spec": spec_path}]),
    ]
    database = {
        "group": "/DATABASES/0",
        "name": H5PY_DATABASE["name"],
        "glid": str(2**63 + 5),
        "collector_units_types": stored(H5PY_DATABASE["collector_units_types"]),
        "collector_zero_db_levels": stored(H5PY_DATABASE["collector_zero_db_levels"]),
        "units": [unit("0", first_unit_points, [diagram], [route]), unit("10", []), unit("2", [])],
        "measurements": expected_measurements(H5PY_DATABASE_MEASUREMENTS, False),
    }
    return {"project_version": 1, "databases": [database], "sets": {}}


def first_difference(got, wanted, where="project"):
    if isinstance(wanted, (Near, Exact)):
        return None if wanted.matches(got) else "%s: %r, expected %r" % (where, got, wanted)
    if isinstance(wanted, dict) and isinstance(got, dict):
        if sorted(got) != sorted(wanted):
            return "%s: members %s, expected %s" % (where, sorted(got), sorted(wanted))
        for key in wanted:
            found = first_difference(got[key], wanted[key], where + "." + key)
            if found:
                return found
        return None
    if isinstance(wanted, list) and isinstance(got, list):
        if len(got) != len(wanted):
            return "%s: %d entries, expected %d" % (where, len(got), len(wanted))
        for index, (g, w) in enumerate(zip(got, wanted)):
            found = first_difference(g, w, "%s[%d]" % (where, index))
            if found:
                return found
        return None
    if type(got) is not type(wanted) and not (isinstance(got, (int, float)) and isinstance(wanted, (int, float))
                                             and not isinstance(got, bool) and not isinstance(wanted, bool)):
        return "%s: %r, expected %r" % (where, got, wanted)
    return None if got == wanted else "%s: %r, expected %r" % (where, got, wanted)


def check_h5py_project(tool, path):
    write_h5py_project(path)
    result = subprocess.run([tool, "dump", path], capture_output=True, text=True)
    expect(result.returncode == 0, "the store opened the h5py project: " + result.stderr)
    if result.returncode != 0:
        return
    difference = first_difference(load_dump(result.stdout), expected_dump())
    expect(difference is None, "the store read back: %s" % difference)
    with h5py.File(path, "r") as f:
        expect(list(f.keys()) == ["DATABASES", "SETS"] and len(f["SETS"]) == 0, "opening added an empty SETS")

    result = subprocess.run([tool, "extend", path], capture_output=True, text=True)
    expect(result.returncode == 0, "the store extended the h5py project: " + result.stderr)
    with h5py.File(path, "r") as f:
        database = f["DATABASES/0"]
        # The counter 5 is ahead of the units (4, 1, 2): the new unit takes it, in the free group "1",
        # and the counter keeps its signed 64-bit type.
        unit = database["UNITS/1"]
        expect(unit.attrs["pellix_id"] == 5 and unit.attrs["pellix_id"].dtype == np.dtype("<u2"),
               "new unit identifier %r" % unit.attrs["pellix_id"])
        expect(attribute_type(database, "unit_index_counter").dtype == np.dtype("<i8")
               and database.attrs["unit_index_counter"] == 6, "unit counter after the new unit")
        # The link's 3 is ahead of the capture specifications (0, 1) and the counter 2: the new
        # capture specification takes 4 in the free group "2".
        point = database["UNITS/0/POINTS/1"]
        expect(point["SPECS/2"].attrs["pellix_id"] == 4, "new capture specification identifier")
        expect(attribute_type(point, "spec_index_counter").dtype == np.dtype("<i8")
               and point.attrs["spec_index_counter"] == 5, "specification counter after the new one")
        # The diagram's 3 and the route's 2 are ahead of their counters (0): the new ones take 4 and
        # 3 in the free groups "1", and the counters become signed 64-bit.
        unit = database["UNITS/0"]
        for kind, container, pellix_id in (("diagram", "DIAGRAMS", 4), ("route", "ROUTES", 3)):
            new = unit[container + "/1"]
            expect(new.attrs["pellix_id"] == pellix_id and new.attrs["pellix_id"].dtype == np.dtype("<u2"),
                   "new %s identifier %r" % (kind, new.attrs["pellix_id"]))
            counter = kind + "_index_counter"
            expect(attribute_type(unit, counter).dtype == np.dtype("<i8") and unit.attrs[counter] == pellix_id + 1,
                   "%s counter after the new one" % kind)
        expect(sorted(unit["DIAGRAMS/1"].keys()) == ["FIELDS", "image"] and len(unit["DIAGRAMS/1/FIELDS"]) == 0
               and not unit["DIAGRAMS/1/image"][()].any(), "the new diagram has a black picture and no fields")
        # The field takes the free dataset "2"; the connection the free identifier 2 in the free "2".
        field = unit["DIAGRAMS/0/FIELDS/2"]
        expect(f[field.attrs["point_id"]].name == "/DATABASES/0/UNITS/0/POINTS/0"
               and [int(field.attrs[k]) for k in ("point_x", "point_y", "field_x", "field_y")] == [495, 376, 10, 20]
               and all(field.attrs[k].dtype == np.dtype("<u2") for k in ("point_x", "point_y", "field_x", "field_y")),
               "the new field")
        connection = unit["ROUTES/0/CONNECTIONS/2"]
        expect(connection.attrs["pellix_id"] == 2 and connection.attrs["order_index"] == 5
               and connection.attrs["order_index"].dtype == np.dtype("<u2")
               and f[connection.attrs["spec_id"]].name == "/DATABASES/0/UNITS/0/POINTS/0/SPECS/0",
               "the new route connection")
        # The picture was overwritten in place: same dataset, shape and type, new values.
        image = unit["DIAGRAMS/0/image"]
        expect(image.dtype == np.dtype("|u1") and image.shape == PICTURE_SHAPE
               and np.array_equal(image[()], picture(9)),
               "the picture written by the store")
        # Markers "0" and "2": the new one takes "1" and is named after it.
        markers = f[SPEC_0 + "/DATA/250307_140509_17/MARKERS"]
        expect(sorted(markers.keys()) == ["0", "1", "2"], "marker keys %s" % list(markers.keys()))
        marker = markers["1"]
        expect((marker.attrs["type"], marker.attrs["position"], marker.attrs["name"], marker.attrs["description"])
               == (0, 3.0, "M2", "") and attribute_type(marker, "type").dtype == np.dtype("<i8")
               and attribute_type(marker, "position").dtype == np.dtype("<f8"), "the new marker")
        expect(list(f["SETS"].keys()) == ["0"], "the first set is 0")
        made = f["SETS/0"]
        expect(made.attrs["set_type"] == 0 and made.attrs["name"] == "new"
               and re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", made.attrs["edit_datetime"]) is not None
               and sorted(made.keys()) == ["DATA", "MARKERS"], "the new set")
        entry = made["DATA/0"]
        expect(f[entry.attrs["spec"]].name == SPEC_0 and entry.attrs["data_index"] == "250307_140509_17"
               and entry.attrs["pen_color"] == "red", "the entry of the new set")

    write_h5py_sets(path)
    result = subprocess.run([tool, "dump", path], capture_output=True, text=True)
    expect(result.returncode == 0, "the store read the h5py sets: " + result.stderr)
    if result.returncode == 0:
        sets = json.loads(result.stdout)["sets"]
        expect(sorted(sets) == ["0", "1", "2"], "set indices %s" % sorted(sets))
        difference = first_difference({k: sets.get(k) for k in ("1", "2")}, expected_sets(), "sets")
        expect(difference is None, "the store read back: %s" % difference)


# ---------------------------------------------------------------------------------------------
# 2. A project written by the store, checked against the layout

U8, U16, U64, I64, F32, F64 = "<u1", "<u2", "<u8", "<i8", "<f4", "<f8"
BOOL, TEXT_TYPE, REF = "boolean", "text", "reference"
CREATED = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d{3}000)?")
WHOLE_SECONDS = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d")
ANY = object()

# attribute: (stored type, shape, value at creation when the options leave it alone)
LAYOUT = {
    "database": ({
        "glid": (U64, (), ANY),
        "device_type": (U8, (), 0),
        "name": (TEXT_TYPE, (), ""),
        "collector_units_types": (U8, (7,), [1, 0, 2, 1, 1, 1, 1]),
        "collector_zero_db_levels": (F32, (7,), [0.0003, 5e-05, 1.0, 0.0, 1.0, 1.0, 1.0]),
        "unit_index_counter": (U16, (), ANY),
    }, ["DATA", "UNITS"]),
    "unit": ({
        "pellix_id": (U16, (), ANY),
        "last_change_datetime": (TEXT_TYPE, (), CREATED),
        "name": (TEXT_TYPE, (), ""),
        "description": (TEXT_TYPE, (), ""),
        "stationary_time": (U16, (), 3),
        "point_index_counter": (U16, (), ANY),
        "diagram_index_counter": (U16, (), 0),
        "route_index_counter": (U16, (), 0),
    }, ["DIAGRAMS", "POINTS", "ROUTES"]),
    "point": ({
        "pellix_id": (U16, (), ANY),
        "sync_point_id": (REF, (), "/"),
        "last_change_datetime": (TEXT_TYPE, (), CREATED),
        "channel_id": (U8, (), 0),
        "name": (TEXT_TYPE, (), ""),
        "description": (TEXT_TYPE, (), ""),
        "measure_type": (U8, (), 1),
        "direction": (U8, (), 0),
        "custom_units": (TEXT_TYPE, (), ""),
        "spec_index_counter": (U16, (), ANY),
    }, ["SPECS", "SPEC_LINKS"]),
    "spec": ({
        "pellix_id": (U16, (), ANY),
        "name": (TEXT_TYPE, (), ""),
        "description": (TEXT_TYPE, (), ""),
        "locked": (BOOL, (), False),
        "last_change_datetime": (TEXT_TYPE, (), CREATED),
        "capt_type": (U8, (), 1),
        "capt_units_type": (U8, (), 0),
        "capt_range_type": (U8, (), 0),
        "capt_resolution_type": (U8, (), 0),
        "capt_parameters": (F32, (3,), [100.0, 10000.0, 0.0]),
        "capt_temp_surface_type": (U8, (), 0),
        "average_type": (U8, (), 0),
        "average_count": (U16, (), 0),
        "min_valid_value": (F32, (), 0.0),
        "min_valid_enabled": (BOOL, (), False),
        "max_valid_value": (F32, (), 0.0),
        "max_valid_enabled": (BOOL, (), False),
        "alert_type": (U8, (), 0),
        "alert_levels": (F32, (4,), [0.0] * 4),
        "alert_levels_enabled": (BOOL, (4,), [False] * 4),
        "alert_relative_levels": (F32, (2,), [0.0] * 2),
        "alert_relative_levels_enabled": (BOOL, (2,), [False] * 2),
        "alert_status": (U8, (), 0),
    }, ["DATA"]),
    "diagram": ({
        "pellix_id": (U16, (), ANY),
        "last_change_datetime": (TEXT_TYPE, (), CREATED),
        "name": (TEXT_TYPE, (), ""),
        "description": (TEXT_TYPE, (), ""),
        "field_index_counter": (U16, (), 0),
    }, ["FIELDS", "image"]),
    "route": ({
        "pellix_id": (U16, (), ANY),
        "last_change_datetime": (TEXT_TYPE, (), CREATED),
        "name": (TEXT_TYPE, (), ""),
        "description": (TEXT_TYPE, (), ""),
    }, ["CONNECTIONS"]),
    "measurement": ({
        "name": (TEXT_TYPE, (), ANY),
        "description": (TEXT_TYPE, (), ANY),
        "datetime": (TEXT_TYPE, (), ANY),
        "scalar_data": (F32, (6,), ANY),
        "capt_temp_surface_type": (U8, (), ANY),
        "capt_type": (U8, (), ANY),
        "capt_units_type": (U8, (), ANY),
        "capt_range_type": (U8, (), ANY),
        "capt_resolution_type": (U8, (), ANY),
        "capt_parameters": (F32, (3,), ANY),
        "complex_array": (BOOL, (), ANY),
        "rpm": (F32, (), ANY),
        "reliability_status": (BOOL, (), ANY),
        "parameters_validity_status": (BOOL, (), True),
        "alert_status": (U8, (), ANY),
    }, ["DATASET", "MARKERS"]),
    "set": ({
        "set_type": (I64, (), ANY),
        "name": (TEXT_TYPE, (), ANY),
        "edit_datetime": (TEXT_TYPE, (), WHOLE_SECONDS),
    }, ["DATA", "MARKERS"]),
    # Attribute carriers: datasets without members.
    "field": ({
        "point_id": (REF, (), ANY),
        "point_x": (U16, (), 0),
        "point_y": (U16, (), 0),
        "field_x": (U16, (), 0),
        "field_y": (U16, (), 0),
    }, None),
    "connection": ({
        "pellix_id": (U16, (), ANY),
        "spec_id": (REF, (), ANY),
        "order_index": (U16, (), ANY),
    }, None),
    "marker": ({
        "type": (I64, (), 0),
        "position": (F64, (), ANY),
        "name": (TEXT_TYPE, (), ANY),
        "description": (TEXT_TYPE, (), ""),
    }, None),
}
ENTRY_STYLE = {
    "spec": (REF, (), ANY),
    "data_type": (I64, (), ANY),
    "pen_color": (TEXT_TYPE, (), ANY),
    "pen_width": (I64, (), ANY),
    "pen_style": (I64, (), ANY),
    "symbol": (TEXT_TYPE, (), ANY),
    "symbol_size": (I64, (), ANY),
}
LAYOUT["comparison entry"] = (dict(ENTRY_STYLE, data_index=(TEXT_TYPE, (), ANY)), None)
LAYOUT["trend entry"] = (dict(ENTRY_STYLE, data_indices=(TEXT_TYPE, ANY, ANY)), None)

# What the store is asked to write: the options of each object, and times given to setters.
DESCRIPTION = {"databases": [
    {"options": {"name": "Цех №1"}, "units": [
        {"options": {}, "diagrams": [
            {"options": {}, "fields": [
                {"point": 0, "options": {}},
                {"point": 1, "options": {"point_x": 495, "point_y": 376, "field_x": 65535, "field_y": 600}}]},
            {"options": {"name": "D", "description": "схема"}, "image_seed": 5,
             "set_last_change_datetime": "2024-03-05T14:07:09.250", "fields": [{"point": 1, "options": {}}]}],
         "routes": [
            {"options": {"name": "R", "description": "обход"}, "connections": [
                {"point": 1, "spec": 1, "order_index": 2}, {"point": 0, "spec": 0},
                {"point": 1, "spec": 0, "order_index": 0}]},
            {"options": {}, "set_last_change_datetime": "2024-03-05T14:07:09.250", "connections": []}],
         "points": [
            {"options": {}, "specs": [{"options": {}}]},
            {"options": {"name": "P2", "description": "вход", "channel_id": 2, "measure_type": 4,
                         "direction": 3, "custom_units": "°C"},
             "specs": [{"options": {}}, {
                 "options": {"name": "S", "description": "спектр", "capt_type": 5, "capt_units_type": 1,
                             "capt_range_type": 3, "capt_resolution_type": 2,
                             "capt_parameters": [10.0, 2000.0, 0.5], "capt_temp_surface_type": 1,
                             "average_type": 2, "average_count": 300, "min_valid_value": 0.1,
                             "min_valid_enabled": True, "max_valid_value": 20.0, "max_valid_enabled": True,
                             "alert_type": 9, "alert_levels": [1.0, 2.0, 3.0, 0.3],
                             "alert_levels_enabled": [True, False, True, False],
                             "alert_relative_levels": [0.25, 0.5], "alert_relative_levels_enabled": [False, True]},
                 "set_last_change_datetime": "2024-03-05T14:07:09.250"}]}]},
        {"options": {"name": "U2", "description": "Насос №1 — подшипник", "stationary_time": 100},
         "set_last_change_datetime": "2024-03-05T14:07:09.250", "points": []}]},
    {"options": {"name": "", "device_type": 1, "collector_units_types": [2, 2, 2, 0, 0, 0, 1],
                 "collector_zero_db_levels": [1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 0.1]}, "units": []},
]}


SPEC_S = "/DATABASES/0/UNITS/0/POINTS/1/SPECS/1"
MEASUREMENT_OPTIONS = {"name": "Пуск", "description": "вход", "capt_type": 5, "capt_units_type": 1,
                       "capt_range_type": 3, "capt_resolution_type": 2, "capt_parameters": [10.0, 2000.0, 0.1],
                       "capt_temp_surface_type": 1, "complex_array": False, "rpm": None}
# The capture specification "S" takes a measurement as reliable when its first value, in decibels
# against the velocity's zero level 5e-05 (envelope spectrum), lies from 0.1 to 20.
DESCRIPTION["databases"][0]["units"][0]["points"][1]["specs"][1]["measurements"] = [
    {"options": dict(MEASUREMENT_OPTIONS, id=17, datetime="2024-05-01T12:34:56"),
     "scalar_data": [0.0002, None, 2.0, None, 0.1, 0.2], "data": [1.0, 2.5, -3.0],
     "markers": [{"position": 1.0, "options": {}},
                 {"position": 2.5, "options": {"name": "Подшипник", "description": "a\nb"}}],
     "expected": {"key": "240501_123456_17", "datetime": "2024-05-01T12:34:56", "reliability_status": True}},
    {"options": dict(MEASUREMENT_OPTIONS, id=18, datetime="2024-05-01T12:34:56.250", complex_array=True, rpm=1480.5),
     "scalar_data": [0.01, 1, 1, 1, 1, 1], "data": {"real": [1.0, 0.0], "imaginary": [0.0, -1.0]}, "markers": [],
     "expected": {"key": "240501_123456_18", "datetime": "2024-05-01T12:34:56.250000", "reliability_status": False}},
    {"options": dict(MEASUREMENT_OPTIONS, id=1, datetime="2024-05-02T00:00:00"),
     "scalar_data": [0.00004, 1, 1, 1, 1, 1], "data": None, "markers": [],
     "expected": {"key": "240502_000000_1", "datetime": "2024-05-02T00:00:00", "reliability_status": False}},
]
DESCRIPTION["databases"][0]["measurements"] = [
    {"options": dict(MEASUREMENT_OPTIONS, id=5, datetime="2024-04-30T23:59:59"), "scalar_data": [4.0] * 6,
     "data": [4.0], "markers": [],
     "expected": {"key": "240430_235959_5", "datetime": "2024-04-30T23:59:59", "reliability_status": True}},
]
DESCRIPTION["sets"] = [
    {"set_type": 1, "name": "Тренд", "curves": [
        {"spec": SPEC_S, "data_type": 1, "data_indices": ["240501_123456_17", "240502_000000_1"],
         "pen_color": "#12ab9f", "pen_width": 3, "pen_style": 5, "symbol": "t1", "symbol_size": 7},
        {"spec": SPEC_S, "data_type": 0, "data_index": "240501_123456_18", "pen_color": "blue", "pen_width": 1,
         "pen_style": 1, "symbol": "", "symbol_size": 0}]},
    {"set_type": 0, "name": "", "curves": []},
]


def attribute_type(obj, name):
    return obj.attrs.get_id(name).get_type()


def check_type(obj, name, wanted, where):
    t = attribute_type(obj, name)
    if wanted == BOOL:
        members = {t.get_member_name(i).decode(): t.get_member_value(i) for i in range(t.get_nmembers())} \
            if t.get_class() == h5py.h5t.ENUM else None
        expect(t.get_class() == h5py.h5t.ENUM and t.get_super().dtype == np.dtype("<i1")
               and members == {"FALSE": 0, "TRUE": 1}, where + ": a boolean enumeration on signed 8 bits")
    elif wanted == TEXT_TYPE:
        expect(t.get_class() == h5py.h5t.STRING and t.is_variable_str() and t.get_cset() == h5py.h5t.CSET_UTF8
               and t.get_strpad() == h5py.h5t.STR_NULLTERM, where + ": variable-length UTF-8 text")
    elif wanted == REF:
        expect(t.get_class() == h5py.h5t.REFERENCE and t.equal(h5py.h5t.STD_REF_OBJ), where + ": object reference")
    else:
        expect(t.get_class() in (h5py.h5t.INTEGER, h5py.h5t.FLOAT) and t.dtype == np.dtype(wanted),
               "%s: stored as %s, expected %s" % (where, t.dtype, wanted))


def check_shape(obj, name, shape, where):
    space = obj.attrs.get_id(name).get_space()
    kind = space.get_simple_extent_type()
    if shape == ():
        expect(kind == h5py.h5s.SCALAR, where + ": a scalar")
    else:
        expect(kind == h5py.h5s.SIMPLE and space.shape == shape, "%s: shape %r, expected %r" % (where, space.shape,
                                                                                             shape))


def read_value(f, obj, name, stored_type):
    value = obj.attrs[name]
    if stored_type == REF:
        return f[value].name
    if stored_type == TEXT_TYPE and isinstance(value, np.ndarray):
        return [v.decode() if isinstance(v, bytes) else v for v in value.tolist()]
    if stored_type == TEXT_TYPE:
        return value.decode() if isinstance(value, bytes) else value
    array = np.asarray(value)
    return array.tolist()


def wanted_value(value, stored_type):
    if stored_type == F32:
        return [f32(v) for v in value] if isinstance(value, list) else f32(value)
    return value


def check_storage(obj, where):
    plist = obj.id.get_create_plist()
    expect(plist.get_layout() == h5py.h5d.CONTIGUOUS and plist.get_nfilters() == 0,
           where + ": contiguous, without filters")


def same(got, wanted):
    """Equality that takes NaN as equal to NaN."""
    if isinstance(got, list) and isinstance(wanted, list):
        return len(got) == len(wanted) and all(same(g, w) for g, w in zip(got, wanted))
    if isinstance(got, float) and isinstance(wanted, float) and np.isnan(wanted):
        return bool(np.isnan(got))
    return got == wanted


def check_object(f, obj, kind, options, extra, where, absent=()):
    """`groups` none: an empty dataset of 32-bit floats that only carries attributes."""
    layout, groups = LAYOUT[kind]
    attributes = {name: entry for name, entry in layout.items() if name not in absent}
    expect(sorted(obj.attrs.keys()) == sorted(attributes),
           "%s: attributes %s, expected %s" % (where, sorted(obj.attrs.keys()), sorted(attributes)))
    plist = obj.id.get_create_plist()
    if groups is None:
        expect(isinstance(obj, h5py.Dataset) and obj.dtype == np.dtype(F32)
               and obj.id.get_space().get_simple_extent_type() == h5py.h5s.NULL,
               where + ": a 32-bit float dataset with a null dataspace")
        check_storage(obj, where)
        expect(plist.get_attr_creation_order() == 0, where + ": no creation-order tracking")
    else:
        expect(sorted(obj.keys()) == groups, "%s: members %s, expected %s" % (where, sorted(obj.keys()), groups))
        expect(plist.get_link_creation_order() == 0 and plist.get_attr_creation_order() == 0,
               where + ": no creation-order tracking")
    for name, (stored_type, shape, default) in attributes.items():
        if name not in obj.attrs:
            continue
        at = where + "@" + name
        check_type(obj, name, stored_type, at)
        if shape is not ANY:
            check_shape(obj, name, shape, at)
        wanted = extra.get(name, options.get(name, default))
        if wanted is ANY:
            continue
        got = read_value(f, obj, name, stored_type)
        if isinstance(wanted, re.Pattern):
            expect(wanted.fullmatch(got) is not None, "%s: %r is no creation time" % (at, got))
        else:
            wanted = wanted_value(wanted, stored_type)
            expect(same(got, wanted), "%s: %r, expected %r" % (at, got, wanted))


def check_children(container, descriptions, visit, where):
    expect(sorted(container.keys(), key=int) == [str(i) for i in range(len(descriptions))],
           "%s: members %s" % (where, list(container.keys())))
    for index, description in enumerate(descriptions):
        name = str(index)
        if name in container:
            visit(container[name], description, where + "/" + name)


def check_store_project(tool, folder):
    path = os.path.join(folder, "from_store.tvp")
    description_path = os.path.join(folder, "description.json")
    with open(description_path, "w", encoding="utf-8") as out:
        json.dump(DESCRIPTION, out, ensure_ascii=False)
    if os.path.exists(path):
        os.remove(path)
    result = subprocess.run([tool, "write", path, description_path], capture_output=True, text=True)
    expect(result.returncode == 0, "the store wrote its project: " + result.stderr)
    if result.returncode != 0:
        return
    expect(os.listdir(folder).count("from_store.tvp") == 1
           and not [name for name in os.listdir(folder) if name.startswith("from_store.tvp.")],
           "no temporary file is left beside the project")
    with h5py.File(path, "r") as f:
        expect(f.id.get_create_plist().get_userblock() == 0, "no user block")
        expect(f.id.get_create_plist().get_version()[0] == 0, "superblock of the default version bounds")
        expect(sorted(f.attrs.keys()) == ["project_version"], "root attributes %s" % sorted(f.attrs.keys()))
        check_type(f, "project_version", I64, "/@project_version")
        check_shape(f, "project_version", (), "/@project_version")
        expect(f.attrs["project_version"] == 1, "project_version 1")
        expect(sorted(f.keys()) == ["DATABASES", "SETS"], "root members")
        glids = []

        def measurements(data, description, separate, where):
            given = description.get("measurements", [])
            keys = sorted(m["expected"]["key"] for m in given)
            expect(sorted(data.keys()) == keys, "%s: measurements %s, expected %s" % (where, list(data.keys()), keys))
            expect(sorted(data.attrs.keys()) == (["separate"] if given else []), where + ": attributes")
            if given:
                check_type(data, "separate", BOOL, where + "@separate")
                expect(bool(data.attrs["separate"]) == separate, where + "@separate: %r" % separate)
            for m in given:
                key = m["expected"]["key"]
                if key not in data:
                    continue
                at = where + "/" + key
                obj = data[key]
                extra = {"datetime": m["expected"]["datetime"],
                         "reliability_status": m["expected"]["reliability_status"], "alert_status": 0,
                         "rpm": m["options"]["rpm"] or 0.0,
                         "scalar_data": [NAN if v is None else v for v in m["scalar_data"]]}
                check_object(f, obj, "measurement", m["options"], extra, at)
                dataset = obj["DATASET"]
                array = m["data"]
                if array is None:
                    expect(dataset.shape is None and dataset.dtype == np.dtype(F32), at + "/DATASET: empty")
                else:
                    wanted = [array["real"], array["imaginary"]] if isinstance(array, dict) else array
                    expect(dataset.dtype == np.dtype(F64) and dataset.shape == np.shape(wanted)
                           and dataset[()].tolist() == wanted, at + "/DATASET: %r" % dataset[()])
                    check_storage(dataset, at + "/DATASET")
                markers = obj["MARKERS"]
                expect(sorted(markers.keys()) == [str(i) for i in range(len(m["markers"]))],
                       at + "/MARKERS: %s" % list(markers.keys()))
                for number, marker in enumerate(m["markers"]):
                    name = str(number)
                    if name in markers:
                        options = {k: v for k, v in marker["options"].items() if v is not None}
                        fixed = {"position": marker["position"], "name": options.get("name", "M%d" % (number + 1))}
                        check_object(f, markers[name], "marker", options, fixed, at + "/MARKERS/" + name)

        def set_time(description, extra):
            if "set_last_change_datetime" in description:
                extra["last_change_datetime"] = description["set_last_change_datetime"].split(".")[0]
            return extra

        def spec(obj, description, where):
            check_object(f, obj, "spec", description["options"],
                         set_time(description, {"pellix_id": int(where.rsplit("/", 1)[1])}), where)
            measurements(obj["DATA"], description, False, where + "/DATA")

        def point(obj, description, where):
            specs = description["specs"]
            check_object(f, obj, "point", description["options"],
                         {"pellix_id": int(where.rsplit("/", 1)[1]), "spec_index_counter": len(specs)}, where)
            expect(len(obj["SPEC_LINKS"]) == 0, where + "/SPEC_LINKS: empty")
            check_children(obj["SPECS"], specs, spec, where + "/SPECS")

        def field(unit_path):
            def check(obj, description, where):
                check_object(f, obj, "field", description["options"],
                             {"point_id": unit_path + "/POINTS/%d" % description["point"]}, where)
            return check

        def diagram(unit_path):
            def check(obj, description, where):
                check_object(f, obj, "diagram", description["options"],
                             set_time(description, {"pellix_id": int(where.rsplit("/", 1)[1])}), where)
                image = obj["image"]
                expect(image.dtype == np.dtype("|u1") and image.shape == PICTURE_SHAPE,
                       where + "/image: unsigned 8-bit, %r" % (PICTURE_SHAPE,))
                check_storage(image, where + "/image")
                wanted = picture(description["image_seed"]) if "image_seed" in description else \
                    np.zeros(PICTURE_SHAPE, dtype=np.uint8)
                expect(image.shape == PICTURE_SHAPE and np.array_equal(image[()], wanted), where + "/image: values")
                expect(len(image.attrs) == 0, where + "/image: no attributes")
                check_children(obj["FIELDS"], description["fields"], field(unit_path), where + "/FIELDS")
            return check

        def connection(unit_path):
            def check(obj, description, where):
                extra = {"pellix_id": int(where.rsplit("/", 1)[1]) + 1,
                         "spec_id": unit_path + "/POINTS/%d/SPECS/%d" % (description["point"], description["spec"])}
                if "order_index" in description:
                    extra["order_index"] = description["order_index"]
                check_object(f, obj, "connection", {}, extra, where,
                             absent=() if "order_index" in description else ("order_index",))
            return check

        def route(unit_path):
            def check(obj, description, where):
                check_object(f, obj, "route", description["options"],
                             set_time(description, {"pellix_id": int(where.rsplit("/", 1)[1])}), where)
                check_children(obj["CONNECTIONS"], description["connections"], connection(unit_path),
                               where + "/CONNECTIONS")
            return check

        def unit(obj, description, where):
            diagrams, routes = description.get("diagrams", []), description.get("routes", [])
            extra = {"pellix_id": int(where.rsplit("/", 1)[1]), "point_index_counter": len(description["points"]),
                     "diagram_index_counter": len(diagrams), "route_index_counter": len(routes)}
            check_object(f, obj, "unit", description["options"], set_time(description, extra), where)
            check_children(obj["POINTS"], description["points"], point, where + "/POINTS")
            check_children(obj["DIAGRAMS"], diagrams, diagram(where), where + "/DIAGRAMS")
            check_children(obj["ROUTES"], routes, route(where), where + "/ROUTES")

        def database(obj, description, where):
            check_object(f, obj, "database", description["options"],
                         {"unit_index_counter": len(description["units"])}, where)
            measurements(obj["DATA"], description, True, where + "/DATA")
            glids.append(int(obj.attrs["glid"]))
            check_children(obj["UNITS"], description["units"], unit, where + "/UNITS")

        check_children(f["DATABASES"], DESCRIPTION["databases"], database, "/DATABASES")
        expect(len(set(glids)) == len(glids) and all(g < 2**56 for g in glids), "database identifiers %r" % glids)

        def entry(obj, description, where):
            kind = "comparison entry" if description["data_type"] == 0 else "trend entry"
            check_object(f, obj, kind, description, {}, where)

        def saved_set(obj, description, where):
            check_object(f, obj, "set", description, {}, where)
            expect(len(obj["MARKERS"]) == 0, where + "/MARKERS: empty")
            check_children(obj["DATA"], description["curves"], entry, where + "/DATA")

        check_children(f["SETS"], DESCRIPTION["sets"], saved_set, "/SETS")


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    check_h5py_project(tool, os.path.join(folder, "from_h5py.tvp"))
    check_store_project(tool, folder)
    for failure in failures:
        print("mismatch:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
