// Validates glTF 2.0 files (.glb or .gltf) with Khronos' glTF-Validator and
// prints one line per file and one per issue at the given severity or worse.
// Exits 1 when any file has an error, 2 on a usage or read failure.
//   node tools/gltf/validate.mjs [--warnings] FILE...
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';

const require = createRequire(import.meta.url);
const validator = require(process.env.VQ_GLTF_VALIDATOR || 'gltf-validator');

const args = process.argv.slice(2);
const showWarnings = args[0] === '--warnings';
const files = showWarnings ? args.slice(1) : args;
if (files.length === 0) {
  console.error('usage: validate.mjs [--warnings] FILE...');
  process.exit(2);
}

// Severity 0 is an error, 1 a warning (the validator's own numbering).
const shown = showWarnings ? 1 : 0;
let failed = 0;
for (const file of files) {
  let bytes;
  try {
    bytes = new Uint8Array(await readFile(file));
  } catch (e) {
    console.error(`${file}: ${e.message}`);
    process.exit(2);
  }
  const externalResourceFunction = (uri) =>
    readFile(path.resolve(path.dirname(file), decodeURIComponent(uri))).then((b) => new Uint8Array(b));
  const report = await validator.validateBytes(bytes, { uri: file, externalResourceFunction, maxIssues: 0 });
  const { numErrors, numWarnings } = report.issues;
  console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
  for (const m of report.issues.messages) {
    if (m.severity <= shown) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
  }
  if (numErrors > 0) failed += 1;
}
if (failed > 0) {
  console.log(`${failed} of ${files.length} files have errors`);
  process.exit(1);
}
