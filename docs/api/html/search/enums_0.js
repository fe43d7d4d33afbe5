var searchData=
[
  ['adjustingstatuscode_0',['AdjustingStatusCode',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#af11bb7b2abaa8b1d7aaee1ab7488c916',1,'Orvane::Motion::AngleAdjustment']]],
  ['analogiotype_1',['AnalogIOType',['../classOrvane_1_1Motion_1_1IO.html#af110a12f13ca49d3b2c27565b6c8f08f',1,'Orvane::Motion::IO']]]
];
