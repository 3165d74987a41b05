// The program's version, read from the build file that declares it.
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const cmake = readFileSync(path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../CMakeLists.txt"), "utf8");

export const version = /project\(orvanta VERSION ([\d.]+)/.exec(cmake)[1];
export const productTitle = `Orvanta V${version}`;
