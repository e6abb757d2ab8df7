// Lists the build's ctest entries and fails naming each one that has no TIMEOUT of its own.
// usage: node check_timeouts.js CTEST BUILD
'use strict';
const { execFileSync } = require('child_process');

const [ctest, build] = process.argv.slice(2);
const listing = JSON.parse(
    execFileSync(ctest, ['--test-dir', build, '--show-only=json-v1'], { maxBuffer: 256 * 1024 * 1024 }));
const tests = listing.tests || [];
if (tests.length === 0) {
    console.error(`ctest lists no tests in ${build}`);
    process.exit(1);
}
const hasTimeout = (t) => (t.properties || []).some((p) => p.name === 'TIMEOUT' && Number(p.value) > 0);
const missing = tests.filter((t) => !hasTimeout(t)).map((t) => t.name);
if (missing.length > 0) {
    console.error(`${missing.length} of ${tests.length} tests have no TIMEOUT:\n  ${missing.join('\n  ')}`);
    process.exit(1);
}
console.log(`all ${tests.length} tests have a TIMEOUT`);
