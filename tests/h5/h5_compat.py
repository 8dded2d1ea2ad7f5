"""Exchanges files with the HDF5 layer through h5py, an independent writer and reader.

usage: h5_compat.py <h5_compat executable> <work folder>

1. h5py writes a file and `h5_compat check` reads it back through the layer.
2. `h5_compat write` writes a file through the layer and h5py checks its types and values.
"""

import os
import subprocess
import sys

import h5py
import numpy as np

F32 = float(np.float32(0.0003))

# name: (numpy dtype, value); the same table is in h5_compat.cpp.
ATTRIBUTES = {
    "name": (h5py.string_dtype("utf-8"), "Насос №1 — подшипник"),
    "keys": (h5py.string_dtype("utf-8"), ["ключ", "", "250307_140509_17"]),
    "flag": (np.bool_, True),
    "flags": (np.bool_, [False, True, True]),
    "big": (np.int64, -9007199254740993),
    "id": (np.uint16, 65535),
    "code": (np.uint8, 200),
    "channels": (np.uint8, [1, 0, 2, 1, 1, 1, 1]),
    "glid": (np.uint64, 2**63 + 5),
    "level": (np.float32, 0.0003),
    "levels": (np.float32, [0.0003, 5e-05, 1.0]),
    "value": (np.float64, 0.1),
}
UNIT = "/DATABASES/0/UNITS/0"
DATASET = np.array([[0.5, 1.5, 2.5, 3.5], [-0.5, -1.5, -2.5, -3.5]])
IMAGE = (np.arange(4 * 5 * 3) * 7 % 256).astype(np.uint8).reshape(4, 5, 3)

failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def write(path):
    with h5py.File(path, "w") as f:
        for name, (dtype, value) in ATTRIBUTES.items():
            f.attrs.create(name, value, dtype=dtype)
        f.attrs["fixed"] = np.bytes_("abc")
        unit = f.create_group(UNIT)
        field = f.create_dataset("FIELDS/0", data=h5py.Empty("f4"))
        field.attrs["point_id"] = unit.ref
        field.attrs.create("refs", [unit.ref, f.ref], dtype=h5py.ref_dtype)
        f.create_dataset("DATASET", data=DATASET)
        f.create_dataset("image", data=IMAGE)


def stored_type(attrs, name):
    return attrs.get_id(name).get_type()


def check_bool(attrs, name):
    t = stored_type(attrs, name)
    expect(t.get_class() == h5py.h5t.ENUM, name + " is an enumeration")
    expect(t.get_super().dtype == np.dtype("<i1"), name + " has a signed 8-bit base")
    members = {t.get_member_name(i).decode(): t.get_member_value(i) for i in range(t.get_nmembers())}
    expect(members == {"FALSE": 0, "TRUE": 1}, name + " members " + repr(members))


def check_text(attrs, name):
    t = stored_type(attrs, name)
    expect(t.get_class() == h5py.h5t.STRING and t.is_variable_str(), name + " is a variable-length string")
    expect(t.get_cset() == h5py.h5t.CSET_UTF8, name + " is UTF-8")


def check(path):
    with h5py.File(path, "r") as f:
        for name, (dtype, value) in ATTRIBUTES.items():
            stored = f.attrs[name]
            if dtype is np.bool_:
                check_bool(f.attrs, name)
                expect(np.array_equal(np.asarray(stored, dtype=bool), value), name + " value")
            elif dtype == h5py.string_dtype("utf-8"):
                check_text(f.attrs, name)
                texts = [s.decode() if isinstance(s, bytes) else s for s in np.atleast_1d(stored)]
                expect(texts == (value if isinstance(value, list) else [value]), name + " value " + repr(texts))
            else:
                expect(stored_type(f.attrs, name).dtype == np.dtype(dtype).newbyteorder("<"), name + " type")
                expect(np.array_equal(stored, np.asarray(value, dtype=dtype)), name + " value " + repr(stored))
            expect(np.shape(stored) == np.shape(value), name + " shape")
        field = f["FIELDS/0"]
        expect(field.shape is None and field.dtype == np.float32, "null-dataspace dataset")
        ref_type = stored_type(field.attrs, "point_id")
        expect(ref_type.get_class() == h5py.h5t.REFERENCE and ref_type.equal(h5py.h5t.STD_REF_OBJ),
               "classic object reference")
        expect(f[field.attrs["point_id"]].name == UNIT, "reference target")
        expect([f[r].name for r in field.attrs["refs"]] == [UNIT, "/"], "reference array")
        data = f["DATASET"]
        expect(data.dtype == np.float64 and np.array_equal(data[()], DATASET), "DATASET")
        expect(data.chunks is None and data.compression is None, "DATASET contiguous")
        image = f["image"]
        expect(image.dtype == np.uint8 and np.array_equal(image[()], IMAGE), "image")


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    from_h5py = os.path.join(folder, "from_h5py.h5")
    from_layer = os.path.join(folder, "from_layer.h5")

    write(from_h5py)
    result = subprocess.run([tool, "check", from_h5py])
    expect(result.returncode == 0, "the layer read back what h5py wrote")

    result = subprocess.run([tool, "write", from_layer])
    expect(result.returncode == 0, "the layer wrote its file")
    if result.returncode == 0:
        check(from_layer)

    for failure in failures:
        print("mismatch:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
