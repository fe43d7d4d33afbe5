var searchData=
[
  ['status_0',['Status',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aebc2669cb9cd6e3ac20f69d2cf0ead02',1,'Orvane::Motion::AngleAdjustment::Status()'],['../classOrvane_1_1Motion_1_1Profile.html#a4108f91bd88407c5ef0eb4a07c42e818',1,'Orvane::Motion::Profile::Status()']]]
];
